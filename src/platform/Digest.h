#pragma once
// Digests of bytes (OpenSSL).
#include <string>

namespace platform {

// The MD5 digest as lower-case hexadecimal text.
std::string md5Hex(const std::string& bytes);

} // namespace platform
