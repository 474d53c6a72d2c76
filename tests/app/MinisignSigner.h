/*
 * Makes a fresh Ed25519 key pair with a random key id and writes the public key and signatures in
 * minisign's text format. publicKeyLine() and signatureFile() put the same key id in front of
 * their data, which ties a signature to its key. sign() is the plain detached signature that both
 * signatures in the file are made with.
 */
#pragma once

#include <QByteArray>
#include <sodium.h>

// A throwaway minisign key pair, made for one test, that signs packages the
// way minisign does (prehashed "ED" or legacy "Ed").
struct MinisignSigner
{
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    QByteArray keyId = QByteArray(8, '\0');

    MinisignSigner()
    {
        // sodium_init() returns 1 when the library was already started, so only a negative result
        // is a failure.
        if (sodium_init() < 0) {
            qFatal("libsodium did not start");
        }
        crypto_sign_keypair(publicKey, secretKey);
        randombytes_buf(keyId.data(), std::size_t(keyId.size()));
    }

    // The one line of Base64 the build setting holds.
    QByteArray publicKeyLine() const
    {
        // 2 bytes of algorithm, 8 of key id and 32 of key: 42 bytes, or 56 Base64 characters.
        const QByteArray bytes = QByteArray("Ed") + keyId +
                                 QByteArray(reinterpret_cast<const char*>(publicKey),
                                            sizeof publicKey);
        return bytes.toBase64();
    }

    QByteArray sign(const QByteArray& message) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(message.constData()),
                             static_cast<unsigned long long>(message.size()), secretKey);
        return signature;
    }

    // The signature file's text; `comment` is its trusted comment.
    QByteArray signatureFile(const QByteArray& package, bool prehashed = true,
                             const QByteArray& comment = "timestamp:1765800000") const
    {
        QByteArray signed_ = package;
        if (prehashed) {
            // The prehashed form signs the 64-byte BLAKE2b digest of the package instead of the
            // package itself.
            signed_ = QByteArray(64, '\0');
            crypto_generichash(reinterpret_cast<unsigned char*>(signed_.data()), 64,
                               reinterpret_cast<const unsigned char*>(package.constData()),
                               static_cast<unsigned long long>(package.size()), nullptr, 0);
        }
        const QByteArray signature = sign(signed_);
        // Covers the 64 signature bytes followed by the comment's text without its "trusted
        // comment: " label, so a change to either one breaks it.
        const QByteArray global = sign(signature + comment);
        // 2 + 8 + 64 = 74 bytes before Base64; the two letters tell a verifier whether to hash the
        // package first.
        const QByteArray line = QByteArray(prehashed ? "ED" : "Ed") + keyId + signature;
        return "untrusted comment: signature from a test key\n" + line.toBase64() +
               "\ntrusted comment: " + comment + "\n" + global.toBase64() + "\n";
    }
};
