/*
 * Checks and makes Ed25519 signatures, and derives public keys, with libcrypto functions that are
 * looked up at run time. verify, sign and publicKeyOf each fetch the shared function table first
 * and give up when it is null. The two that take a PEM key parse it through privateKey, which lets
 * no other key type through. OpenSSL objects are held in unique_ptrs, so early returns free them.
 */
#include "platform/update/Ed25519.h"

#include "platform/update/SharedLibrary.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/opensslv.h>
#include <openssl/pem.h>
#include <memory>

static_assert(OPENSSL_VERSION_MAJOR == 3, "libcrypto is opened as libcrypto.so.3");

namespace kb::Ed25519 {

namespace {

// Each name here becomes both a member of Crypto and a lookup in its constructor. A new libcrypto
// call needs its name added, and one name that cannot be found makes the whole table null.
#define KB_CRYPTO_FUNCTIONS(F)                                                                                 \
    F(BIO_free) F(BIO_new_mem_buf) F(PEM_read_bio_PrivateKey) F(EVP_PKEY_free) F(EVP_PKEY_get_id)              \
    F(EVP_PKEY_new_raw_public_key) F(EVP_PKEY_get_raw_public_key) F(EVP_MD_CTX_new) F(EVP_MD_CTX_free)         \
    F(EVP_DigestVerifyInit) F(EVP_DigestVerify) F(EVP_DigestSignInit) F(EVP_DigestSign)

struct Crypto {
    explicit Crypto(SharedLibrary& library) { KB_CRYPTO_FUNCTIONS(KB_LIBRARY_RESOLVE) }
    KB_CRYPTO_FUNCTIONS(KB_LIBRARY_MEMBER)
};

// libcrypto's functions, or null when it cannot be opened (nothing then verifies).
const Crypto* crypto() { return SharedLibrary::functions<Crypto>("libcrypto.so.3"); }

// These use crypto() without a null check: a handle exists only after a caller got a non-null
// table, and unique_ptr does not call its deleter for null.
struct Free {
    void operator()(EVP_PKEY* k) const { crypto()->EVP_PKEY_free(k); }
    void operator()(EVP_MD_CTX* c) const { crypto()->EVP_MD_CTX_free(c); }
    void operator()(BIO* b) const { crypto()->BIO_free(b); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Ctx = std::unique_ptr<EVP_MD_CTX, Free>;

Key privateKey(const Crypto& c, const QByteArray& pem) {
    std::unique_ptr<BIO, Free> bio(c.BIO_new_mem_buf(pem.constData(), int(pem.size())));
    if (!bio) return {};
    Key key(c.PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    // PEM can just as well hold an RSA or EC key. Refusing it here lets the callers rely on
    // 64-byte signatures and 32-byte public keys.
    if (key && c.EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) return {};
    return key;
}
}  // namespace

bool verify(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature) {
    const Crypto* c = crypto();
    // The calls below read exactly 32 and 64 bytes through raw pointers, so other lengths have to
    // be turned away first.
    if (!c || publicKey.size() != 32 || signature.size() != 64) return false;
    Key key(c->EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                        reinterpret_cast<const unsigned char*>(publicKey.constData()), 32));
    Ctx ctx(c->EVP_MD_CTX_new());
    if (!key || !ctx || c->EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    // libcrypto returns 0 for a mismatch and possibly a negative number for an error, so only 1
    // counts as valid.
    return c->EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()), 64,
                            reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size())) == 1;
}

QByteArray sign(const QByteArray& privateKeyPem, const QByteArray& message, QString* error) {
    const Crypto* c = crypto();
    if (!c) {
        if (error) *error = QStringLiteral("libcrypto is not available");
        return {};
    }
    const Key key = privateKey(*c, privateKeyPem);
    if (!key) {
        if (error) *error = QStringLiteral("not an Ed25519 private key in PEM form");
        return {};
    }
    Ctx ctx(c->EVP_MD_CTX_new());
    QByteArray signature(64, '\0');
    // Goes in as the room in the buffer and comes back as the bytes written.
    size_t length = 64;
    if (!ctx || c->EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        c->EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size())) != 1 ||
        length != 64) {
        if (error) *error = QStringLiteral("signing failed");
        return {};
    }
    return signature;
}

QByteArray publicKeyOf(const QByteArray& privateKeyPem) {
    const Crypto* c = crypto();
    if (!c) return {};
    const Key key = privateKey(*c, privateKeyPem);
    QByteArray raw(32, '\0');
    size_t length = 32;
    if (!key || c->EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(raw.data()), &length) != 1 ||
        length != 32)
        return {};
    return raw;
}

}  // namespace kb::Ed25519
