// velmor-encipher IN OUT: enciphers a plain script or data file the way the game deciphers it
// (RC4 with the script key, no header; the output has the length of the input). The build
// uses it to make the demo's enciphered files from their plain sources.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Classes/App/Cipher/RC4Encrypt.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: velmor-encipher IN OUT\n");
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "velmor-encipher: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string plain((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  unsigned long length = 0;
  std::unique_ptr<unsigned char[]> cipher(RC4Encrypt::Encrypt(
      reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), length));
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  if (!cipher || !out.write(reinterpret_cast<const char*>(cipher.get()),
                            static_cast<std::streamsize>(length)) ||
      !out.flush()) {
    std::fprintf(stderr, "velmor-encipher: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
