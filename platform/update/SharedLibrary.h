#pragma once
// A system library opened the first time a task needs it instead of when the program starts.
// Checking and unpacking an update are rare, and a library linked to the program is mapped,
// relocated and initialised at every start: libcrypto and libarchive with its compressors held
// about 2 MB of an ordinary desktop's memory without being called.
//
// A table of the functions a file calls, each member named and typed as the library's header
// declares it:
//   #define CRYPTO_FUNCTIONS(F) F(EVP_MD_CTX_new) F(EVP_MD_CTX_free)
//   struct Crypto {
//       explicit Crypto(SharedLibrary& library) { CRYPTO_FUNCTIONS(KB_LIBRARY_RESOLVE) }
//       CRYPTO_FUNCTIONS(KB_LIBRARY_MEMBER)
//   };
//   const Crypto* c = SharedLibrary::functions<Crypto>("libcrypto.so.3");  // null: not there
#include <QString>

namespace kb {

class SharedLibrary {
public:
    // Opens `soname` (e.g. "libcrypto.so.3"), which then stays loaded until the process ends.
    explicit SharedLibrary(const char* soname);

    // The address of `name`, as `Function`; null when the library or the name is missing.
    template <typename Function>
    Function resolve(const char* name) {
        return reinterpret_cast<Function>(address(name));
    }
    // Whether the library opened and every name asked for so far was found.
    bool complete() const { return error_.isEmpty(); }
    // Why not, in the dynamic linker's words (once logged).
    const QString& error() const { return error_; }

    // The table of `soname`'s functions, opened and resolved the first time it is asked for (one
    // table type, one library); null when the library or any name is missing.
    template <typename Table>
    static const Table* functions(const char* soname) {
        static SharedLibrary library(soname);
        static const Table table(library);
        return library.complete() ? &table : nullptr;
    }

private:
    void* address(const char* name);

    QByteArray soname_;
    void* handle_ = nullptr;
    QString error_;
};

}  // namespace kb

#define KB_LIBRARY_MEMBER(name) decltype(&::name) name = nullptr;
#define KB_LIBRARY_RESOLVE(name) name = library.resolve<decltype(&::name)>(#name);
