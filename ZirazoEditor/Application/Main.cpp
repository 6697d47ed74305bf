// The editor's program entry: the one program object drives the whole run.

#include "Application/MFCFrameworkApp.h"

int main(int argc, char** argv)
{
    static KX::MFCFrameworkApp<LApplication> theApp;
    return theApp.RunProgram(argc, argv);
}
