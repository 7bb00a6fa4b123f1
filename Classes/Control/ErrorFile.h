#pragma once

// Errors found while building screens, collected in "err.txt" in the process's current folder.

// Appends the text and a line end to "err.txt" (the file of an earlier run is deleted at the
// first call of this run); returns how many texts this run wrote.
int __log_err(const char* text);
// Nothing; the start of a screen check.
void __check_start();
// After errors were written: logs "出错，检查err.txt文件" and shows it in a message box.
void __check_end();
