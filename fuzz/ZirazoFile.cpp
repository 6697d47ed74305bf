// The preset file reader on arbitrary bytes: any result code, never a crash or a huge allocation.
#include "Panel/UI/DriverCommon/ZirazoManager.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

const std::string& ScratchPath()
{
    static const std::string path = [] {
        std::random_device random;
        return (std::filesystem::temp_directory_path() / ("zirazo-fuzz-" + std::to_string(random()) + ".varnbrevandel"))
            .string();
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static KX::RCPtr<KX::LZirazoManager> manager = [] {
        KX::RCPtr<KX::LZirazoManager> created;
        KX::LZirazoManager::Create(created, nullptr); // the file is read only, never loaded
        return created;
    }();
    {
        std::ofstream out(ScratchPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    KX::WideString path;
    path.AssignNarrow(ScratchPath().c_str(), -1);
    KX::Array<KX::LZirazoManager::ParamValue> values;
    const int32_t result = manager->ReadZirazoFile(path, values);
    if (result < -4 || result > 0)
        __builtin_trap();
    std::filesystem::remove(ScratchPath());
    return 0;
}
