/*
 * Opens a library, looks up names in it, and keeps and logs only the first error, which is enough
 * to make complete() false for good.
 */
#include "platform/update/SharedLibrary.h"

#include "platform/PlatformLog.h"

#include <dlfcn.h>

namespace kb {

namespace {
QString lastError() {
    const char* why = dlerror();
    return why ? QString::fromLocal8Bit(why) : QStringLiteral("unknown error");
}
}  // namespace

SharedLibrary::SharedLibrary(const char* soname) : soname_(soname) {
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        error_ = lastError();
        logOnce(lcFiles(), QtWarningMsg, error_);
    }
}

void* SharedLibrary::address(const char* name) {
    if (!handle_) return nullptr;
    // Clears any older message, so lastError() describes this lookup.
    dlerror();
    void* found = dlsym(handle_, name);
    if (!found && error_.isEmpty()) {
        error_ = lastError();
        logOnce(lcFiles(), QtWarningMsg, error_);
    }
    return found;
}

}  // namespace kb
