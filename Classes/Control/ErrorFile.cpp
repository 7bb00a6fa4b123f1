/*
 * Collects error texts in a file and remembers that there were some, so that the closing check can
 * tell the user.
 */
#include "Classes/Control/ErrorFile.h"

#include <cstdio>

#include "engine/core/MessageBox.h"
#include "engine/log/Log.h"

namespace {
bool s_errorLogged = false;
int s_errorCount = 0;
const char* const kErrorFile = "err.txt";
}  // namespace

int __log_err(const char* text) {
  // The count is zero only at the first call, so later texts add to the file.
  if (s_errorCount == 0) std::remove(kErrorFile);
  s_errorLogged = true;
  if (FILE* file = std::fopen(kErrorFile, "at+")) {
    std::fprintf(file, "%s\n", text ? text : "");
    std::fflush(file);
    std::fclose(file);
  }
  return ++s_errorCount;
}

void __check_start() {}

void __check_end() {
  if (!s_errorLogged) return;
  const char* message = "出错，检查err.txt文件";
  engine::log("%s", message);
  engine::messageBox(message, "");
}
