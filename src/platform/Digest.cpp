/*
 * Hashes a byte string and spells the digest in hex, or gives empty text when OpenSSL fails.
 */
#include "platform/Digest.h"

#include <openssl/evp.h>

namespace platform {

std::string md5Hex(const std::string& bytes) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out, &n, EVP_md5(), nullptr) != 1) return "";
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < n; ++i) {
        // High half first: 0xaf gives 'a', then 'f'.
        text += hex[out[i] >> 4];
        text += hex[out[i] & 15];
    }
    return text;
}

} // namespace platform
