#pragma once
// Ed25519 signatures (RFC 8032, over the whole message) through OpenSSL's libcrypto.
#include <QByteArray>
#include <QString>

namespace kb::Ed25519 {

// True when `signature` (64 bytes) signs `message` under `publicKey` (32 raw bytes).
bool verify(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature);

// Signs `message` with a private key in PEM form; empty with `error` set on failure.
QByteArray sign(const QByteArray& privateKeyPem, const QByteArray& message, QString* error);

// The 32 raw bytes of the public half of a PEM private key; empty when it is not an Ed25519 key.
QByteArray publicKeyOf(const QByteArray& privateKeyPem);

}  // namespace kb::Ed25519
