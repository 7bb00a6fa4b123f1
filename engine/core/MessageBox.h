#pragma once

namespace engine {

// The platform's message box; headless, its title and text go to the log as
// "[MessageBox] <title>: <text>".
void messageBox(const char* text, const char* title);

}  // namespace engine
