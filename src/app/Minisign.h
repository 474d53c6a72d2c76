#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace hourbloom::minisign {

inline constexpr std::size_t keyIdBytes = 8;
inline constexpr std::size_t publicKeyBytes = 32;
inline constexpr std::size_t signatureBytes = 64;

struct PublicKey
{
    std::array<unsigned char, keyIdBytes> keyId{};
    std::array<unsigned char, publicKeyBytes> key{};
};

// A minisign signature file: its algorithm ("Ed" signs the file, "ED" signs
// its BLAKE2b-512 hash), the signing key's id, the signature, and the trusted
// comment with the global signature over signature and comment.
struct Signature
{
    bool prehashed = false;
    std::array<unsigned char, keyIdBytes> keyId{};
    std::array<unsigned char, signatureBytes> signature{};
    QByteArray trustedComment;
    std::array<unsigned char, signatureBytes> globalSignature{};
};

// One line of Base64, or a key file whose second line is that line.
std::optional<PublicKey> parsePublicKey(const QByteArray& text, QString* error);
std::optional<Signature> parseSignature(const QByteArray& text, QString* error);

// The hash of a package, fed in pieces as it arrives.
class Hasher final
{
public:
    Hasher();
    ~Hasher();
    void add(const char* data, qsizetype size);
    std::array<unsigned char, 64> finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Checks that `signature` was made by `key` over a package: its BLAKE2b-512
// hash for a prehashed signature, or the whole package (`contents`, read only
// then) for a legacy one. Fails with a reason.
bool verify(const PublicKey& key, const Signature& signature,
            const std::array<unsigned char, 64>& packageHash,
            const std::function<std::optional<QByteArray>()>& contents, QString* error);

} // namespace hourbloom::minisign
