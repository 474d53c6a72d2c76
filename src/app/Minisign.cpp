/*
 * Reads minisign public keys and signature files and checks a package against them with libsodium.
 * The package is fed to a Hasher in pieces, and verify takes the finished digest together with the
 * parsed key and signature. Prehashed signatures are checked against that digest, while legacy
 * ones need the whole package, which verify fetches through a callback. The functions that report
 * errors write through the pointer unchecked, so it must not be null.
 */
#include "app/Minisign.h"

#include <QList>
#include <algorithm>
#include <cstring>
#include <sodium.h>

namespace hourbloom::minisign {

namespace {

constexpr QByteArrayView legacyAlgorithm = "Ed";
constexpr QByteArrayView prehashedAlgorithm = "ED";

bool sodiumReady()
{
    // sodium_init returns a negative number only on failure, and 1 if it ran before. The static
    // makes this a single attempt whose result is kept.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<QByteArray> decode(QByteArrayView line, qsizetype expectedSize)
{
    const auto decoded = QByteArray::fromBase64Encoding(line.trimmed().toByteArray(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // The exact size matters: the parsers copy from fixed offsets and copyInto does not check
    // lengths.
    if (!decoded || decoded.decoded.size() != expectedSize) {
        return std::nullopt;
    }
    return decoded.decoded;
}

template <std::size_t N> void copyInto(std::array<unsigned char, N>& target, const char* source)
{
    std::memcpy(target.data(), source, N);
}

QList<QByteArray> lines(const QByteArray& text)
{
    QList<QByteArray> result;
    for (QByteArray line : text.split('\n')) {
        // Takes Windows line ends too. A carriage return left on the trusted comment would change
        // the bytes that its signature covers.
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        result.append(line);
    }
    return result;
}

QString hex(const std::array<unsigned char, keyIdBytes>& id)
{
    // minisign shows key ids as little-endian numbers.
    QByteArray reversed(reinterpret_cast<const char*>(id.data()), qsizetype(id.size()));
    // The id bytes 01 02 03 04 05 06 07 08 are shown as "0807060504030201".
    std::reverse(reversed.begin(), reversed.end());
    return QString::fromLatin1(reversed.toHex().toUpper());
}

} // namespace

std::optional<PublicKey> parsePublicKey(const QByteArray& text, QString* error)
{
    // split gives at least one entry even for empty text, so first() is valid; an empty line then
    // fails in decode.
    const QList<QByteArray> all = lines(text.trimmed());
    // A key file has its comment line first; the setting is the second line alone.
    const QByteArray line =
        all.size() >= 2 && all.first().startsWith("untrusted comment:") ? all[1] : all.first();
    // Two algorithm bytes, the key id, then the key: 2 + 8 + 32 = 42 bytes in minisign's format.
    const std::optional<QByteArray> bytes =
        decode(line, qsizetype(2 + keyIdBytes + publicKeyBytes));
    // Keys carry "Ed" for both kinds of signature; the choice between them is made in
    // parseSignature.
    if (!bytes || QByteArrayView(*bytes).first(2) != legacyAlgorithm) {
        *error = QStringLiteral("the update public key is not a minisign public key");
        return std::nullopt;
    }
    PublicKey key;
    copyInto(key.keyId, bytes->constData() + 2);
    copyInto(key.key, bytes->constData() + 2 + keyIdBytes);
    return key;
}

std::optional<Signature> parseSignature(const QByteArray& text, QString* error)
{
    const QList<QByteArray> all = lines(text);
    // The four lines are a comment, the main signature, the trusted comment and the global
    // signature. More lines are accepted, such as the empty one after a final line break.
    if (all.size() < 4 || !all[0].startsWith("untrusted comment:") ||
        !all[2].startsWith("trusted comment: ")) {
        *error = QStringLiteral("the package signature is not a minisign signature file");
        return std::nullopt;
    }
    const std::optional<QByteArray> main =
        decode(all[1], qsizetype(2 + keyIdBytes + signatureBytes));
    const std::optional<QByteArray> global = decode(all[3], qsizetype(signatureBytes));
    if (!main || !global) {
        *error = QStringLiteral("the package signature is damaged");
        return std::nullopt;
    }
    const QByteArrayView algorithm = QByteArrayView(*main).first(2);
    if (algorithm != legacyAlgorithm && algorithm != prehashedAlgorithm) {
        *error = QStringLiteral("the package signature uses an unknown algorithm");
        return std::nullopt;
    }
    Signature signature;
    signature.prehashed = algorithm == prehashedAlgorithm;
    copyInto(signature.keyId, main->constData() + 2);
    copyInto(signature.signature, main->constData() + 2 + keyIdBytes);
    // Kept without its prefix and otherwise unchanged, because verify needs exactly the signed
    // bytes.
    signature.trustedComment = all[2].mid(qsizetype(std::strlen("trusted comment: ")));
    copyInto(signature.globalSignature, global->constData());
    return signature;
}

struct Hasher::State
{
    crypto_generichash_state hash;
};

Hasher::Hasher() : m_state(std::make_unique<State>())
{
    // The result is not used here; verify asks again and refuses if libsodium did not start.
    sodiumReady();
    // An unkeyed BLAKE2b hash of 64 bytes, the length that finish must ask for again.
    crypto_generichash_init(&m_state->hash, nullptr, 0, 64);
}

Hasher::~Hasher() = default;

void Hasher::add(const char* data, qsizetype size)
{
    crypto_generichash_update(&m_state->hash, reinterpret_cast<const unsigned char*>(data),
                              static_cast<unsigned long long>(size));
}

// Ends the hash, so it is called once, after the last add.
std::array<unsigned char, 64> Hasher::finish()
{
    std::array<unsigned char, 64> digest{};
    crypto_generichash_final(&m_state->hash, digest.data(), digest.size());
    return digest;
}

bool verify(const PublicKey& key, const Signature& signature,
            const std::array<unsigned char, 64>& packageHash,
            const std::function<std::optional<QByteArray>()>& contents, QString* error)
{
    if (!sodiumReady()) {
        *error = QStringLiteral("the signature checker could not start");
        return false;
    }
    // Comparing ids first lets a different key be reported as such, not as a package that does not
    // match.
    if (signature.keyId != key.keyId) {
        *error = QStringLiteral("the package was signed with another key (%1, expected %2)")
                     .arg(hex(signature.keyId), hex(key.keyId));
        return false;
    }
    bool matches = false;
    if (signature.prehashed) {
        matches = crypto_sign_verify_detached(signature.signature.data(), packageHash.data(),
                                              packageHash.size(), key.key.data()) == 0;
    } else {
        // Called only for legacy signatures, so a prehashed package is not read into memory here.
        const std::optional<QByteArray> whole = contents();
        if (!whole) {
            *error = QStringLiteral("the package could not be read back for its check");
            return false;
        }
        matches = crypto_sign_verify_detached(
                      signature.signature.data(),
                      reinterpret_cast<const unsigned char*>(whole->constData()),
                      static_cast<unsigned long long>(whole->size()), key.key.data()) == 0;
    }
    if (!matches) {
        *error = QStringLiteral("the package does not match its signature");
        return false;
    }
    // The global signature covers the main signature followed by the trusted comment, which ties
    // that comment to this package. Both checks must pass.
    QByteArray signedComment(reinterpret_cast<const char*>(signature.signature.data()),
                             qsizetype(signature.signature.size()));
    signedComment += signature.trustedComment;
    if (crypto_sign_verify_detached(
            signature.globalSignature.data(),
            reinterpret_cast<const unsigned char*>(signedComment.constData()),
            static_cast<unsigned long long>(signedComment.size()), key.key.data()) != 0) {
        *error = QStringLiteral("the signature's trusted comment does not match");
        return false;
    }
    return true;
}

} // namespace hourbloom::minisign
