// The installer launcher's program entry.
#include "KXFramework/Platform/System/WindowsCommandLine.h"
#include "Launcher/Common/Stelvane.h"

// The whole run happens inside InitInstance; its result is ignored, being false either way.
int main(int argc, char** argv)
{
    CStelvane application(KX::Platform::JoinCommandLine(argc, argv));
    application.InitInstance();
    return application.GetExitCode();
}
