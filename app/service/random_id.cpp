#include "app/service/random_id.hpp"

#include <openssl/rand.h>

namespace tessary {

std::string randomHexId() {
    unsigned char raw[16];
    RAND_bytes(raw, sizeof raw);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id;
    for (unsigned char byte : raw) {
        id += kDigits[byte >> 4];
        id += kDigits[byte & 15];
    }
    return id;
}

} // namespace tessary
