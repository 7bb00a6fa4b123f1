#pragma once

#include <vector>

#include "engine/lua/LuaValue.h"

namespace engine {
class Ref;
}

namespace zef {
namespace logic {

// The engine objects that a script event is handed and that their owners go on using after the
// call (the arrays and dictionaries the scripts fill, the strings they read, a record's own
// dictionary). A script may release a value it was only lent, taking a reference that an owner
// still counts on: the loan holds each object across the call and, once the call has returned,
// gives back every reference the scripts took (with a log), so that each object lives as long as
// its owners expect. Main thread only.
class ScriptLoan {
 public:
  explicit ScriptLoan(const char* event) : m_event(event) {}
  ~ScriptLoan();
  ScriptLoan(const ScriptLoan&) = delete;
  ScriptLoan& operator=(const ScriptLoan&) = delete;

  // Lends the object (null: nothing) with the next call; `what` names it in the log.
  ScriptLoan& lend(engine::Ref* object, const char* what);
  // Raises the event with the query through the script channel (the query holds the lent
  // objects and is read as it is), then settles the loan.
  void raise(const engine::LuaValueDict& query);

 private:
  struct Entry {
    engine::Ref* object;
    unsigned int count;  // references before the call, the loan's hold included
    const char* what;
  };
  // Gives back what the scripts released and drops the holds.
  void settle();

  const char* m_event;
  std::vector<Entry> m_entries;
};

}  // namespace logic
}  // namespace zef
