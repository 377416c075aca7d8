#include "platform/update/Ed25519.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <memory>

namespace kb::Ed25519 {

namespace {
struct Free {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
    void operator()(BIO* b) const { BIO_free(b); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Ctx = std::unique_ptr<EVP_MD_CTX, Free>;

Key privateKey(const QByteArray& pem) {
    std::unique_ptr<BIO, Free> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    if (!bio) return {};
    Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    if (key && EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) return {};
    return key;
}
}  // namespace

bool verify(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature) {
    if (publicKey.size() != 32 || signature.size() != 64) return false;
    Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                        reinterpret_cast<const unsigned char*>(publicKey.constData()), 32));
    Ctx ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()), 64,
                            reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size())) == 1;
}

QByteArray sign(const QByteArray& privateKeyPem, const QByteArray& message, QString* error) {
    const Key key = privateKey(privateKeyPem);
    if (!key) {
        if (error) *error = QStringLiteral("not an Ed25519 private key in PEM form");
        return {};
    }
    Ctx ctx(EVP_MD_CTX_new());
    QByteArray signature(64, '\0');
    size_t length = 64;
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size())) != 1 ||
        length != 64) {
        if (error) *error = QStringLiteral("signing failed");
        return {};
    }
    return signature;
}

QByteArray publicKeyOf(const QByteArray& privateKeyPem) {
    const Key key = privateKey(privateKeyPem);
    QByteArray raw(32, '\0');
    size_t length = 32;
    if (!key || EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(raw.data()), &length) != 1 ||
        length != 32)
        return {};
    return raw;
}

}  // namespace kb::Ed25519
