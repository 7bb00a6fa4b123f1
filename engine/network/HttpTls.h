#pragma once

#include <string>

typedef void CURL;

namespace engine {

// The certificate authority bundle used to verify TLS peers: the VELMOR_CA_BUNDLE environment
// variable when set, else the system's bundle (libcurl's default). Empty means the default.
std::string httpCaBundle();

// Peer certificate and host name verification on, against httpCaBundle(). Returns false when an
// option cannot be set.
bool configureHttpTls(CURL* handle);

}  // namespace engine
