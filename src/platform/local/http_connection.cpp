/*
 * Finds the function that creates a connection and calls it. With TARVEX_HTTP_MODULE defined,
 * LoadModule looks for the shared library relative to the running program and keeps the outcome
 * for the whole process; otherwise the function is linked in directly. Either way the caller gets
 * a connection it owns, or null and a reason.
 */
#include "platform/local/http_connection.h"

#include "platform/local/http_client.h"

#ifdef TARVEX_HTTP_MODULE
#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>
#endif

namespace eng::local {

namespace {

using OpenFn = HttpConnection* (*)(const HttpUrl*, const HttpSettings*);

#ifdef TARVEX_HTTP_MODULE
struct Module {
    OpenFn open = nullptr;
    std::string error;  // why there is no `open`
};

// The module sits next to the program in a build tree, and in <prefix>/lib/tarvex when
// installed (TARVEX_HTTP_MODULE_FROM_BIN, relative to <prefix>/bin).
const Module& LoadModule() {
    static Module module;
    static std::once_flag once;
    // Runs once even when several threads open connections together. A failure is kept too: later
    // calls get the same error without another search.
    std::call_once(once, [] {
        std::error_code ec;
        const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
        std::vector<std::filesystem::path> tried;
        if (!ec) {
            tried.push_back(bin / TARVEX_HTTP_MODULE);
            tried.push_back(bin / TARVEX_HTTP_MODULE_FROM_BIN / TARVEX_HTTP_MODULE);
        }
        std::string why;
        for (const auto& path : tried) {
            if (!std::filesystem::exists(path, ec)) continue;
            // RTLD_NOW resolves the module's functions at load time, so a missing one is reported
            // here and not in the middle of a request.
            void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                const char* e = dlerror();
                why = e ? e : path.string();
                continue;
            }
            module.open = reinterpret_cast<OpenFn>(dlsym(handle, TARVEX_HTTP_OPEN_SYMBOL));
            // Connections run code that lives in the module, so unloading it would leave them with
            // dead function pointers.
            if (module.open) return;  // kept loaded for the rest of the run
            why = path.string() + " has no " TARVEX_HTTP_OPEN_SYMBOL;
            dlclose(handle);
        }
        // `why` is still empty only if no candidate file was found; a file that failed to load or
        // lacks the function has already given its own reason.
        if (why.empty()) {
            why = "no " TARVEX_HTTP_MODULE " in";
            for (const auto& path : tried) why += " " + path.parent_path().lexically_normal().string();
        }
        module.error = "the HTTP client could not be loaded (" + why + ")";
    });
    return module;
}
#endif

}  // namespace

std::unique_ptr<HttpConnection> OpenHttpConnection(const HttpUrl& url, const HttpSettings& settings,
                                                   std::string& error) {
#ifdef TARVEX_HTTP_MODULE
    const Module& m = LoadModule();
    if (!m.open) {
        error = m.error;
        return nullptr;
    }
    const OpenFn open = m.open;
#else
    const OpenFn open = &tarvex_http_open;
#endif
    std::unique_ptr<HttpConnection> c(open(&url, &settings));
    if (!c) error = "the address is not usable";
    return c;
}

}  // namespace eng::local
