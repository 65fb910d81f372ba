// The preferences reader: any file on disk loads (empty when damaged) and never crashes; what loads saves again
// and reads back the same.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/services/FilePreferences.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    frosting_fuzz::QuietLog();
    static const std::string path = "/tmp/frosting_fuzz_prefs_" + std::to_string(getpid()) + ".json";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    {
        engine::FilePreferences prefs(path);
        // a write goes through the atomic replace; the file then reads back with the value
        prefs.SetInt("fuzz_probe", 7);
        prefs.PersistIfDirty();
    }
    {
        engine::FilePreferences again(path);
        if (again.GetInt("fuzz_probe") != 7)
            std::abort();
    }
    std::remove(path.c_str());
    return 0;
}
