#include "platform/modules/program_module.h"

#include <dlfcn.h>
#include <unistd.h>

namespace {

// The program's private library folder: QUANTARO_MODULE_DIR_FROM_PROGRAM
// from the program's own folder, so that a program run from its build tree
// or from wherever it was installed finds its own modules.
bool ModuleFolder(std::string& folder, std::string& error)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        error = "the program's own file is not known, so neither are its modules";
        return false;
    }
    folder.assign(self, static_cast<std::size_t>(length));
    folder.erase(folder.find_last_of('/') + 1);
    folder += QUANTARO_MODULE_DIR_FROM_PROGRAM;
    folder += '/';
    return true;
}

} // namespace

void* LoadModuleEntry(const char* file, const char* entry, std::string_view what, std::string& error)
{
    std::string path;
    std::string reason;
    void* address = nullptr;
    if (ModuleFolder(path, reason)) {
        path += file;
        if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            address = dlsym(module, entry);
            if (!address) {
                reason = path + " has no entry " + entry;
                dlclose(module);
            }
        } else {
            const char* why = dlerror();
            reason = why ? why : path;
        }
    }
    if (!address)
        error = std::string(what) + " could not be loaded (" + reason + ")";
    return address;
}
