// libFuzzer target: any text as a minisign signature file or public key is
// read or refused, and a read signature never verifies a package it did not sign.
#include "app/Minisign.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const auto key = hourbloom::minisign::parsePublicKey(text, &error);
    const auto signature = hourbloom::minisign::parseSignature(text, &error);
    if (!signature) {
        return 0;
    }
    // A key made of the signature's own id and zero bytes: no fuzzed text may pass.
    hourbloom::minisign::PublicKey zero;
    zero.keyId = signature->keyId;
    std::array<unsigned char, 64> hash{};
    const QByteArray package("package");
    if (hourbloom::minisign::verify(
            zero, *signature, hash, [&] { return std::optional<QByteArray>(package); }, &error)) {
        __builtin_trap();
    }
    (void)key;
    return 0;
}
