#include "Classes/Logic/Message/ScriptLoan.h"

#include "Classes/net/XClient.h"
#include "engine/base/Ref.h"
#include "engine/log/Log.h"

namespace zef {
namespace logic {

ScriptLoan::~ScriptLoan() { settle(); }

ScriptLoan& ScriptLoan::lend(engine::Ref* object, const char* what) {
  if (object == nullptr) return *this;
  object->retain();
  m_entries.push_back({object, object->retainCount(), what});
  return *this;
}

void ScriptLoan::raise(const engine::LuaValueDict& query) {
  net::XClient::sharedClient()->executeScriptHandler(m_event, engine::LuaValue::dictValue(query));
  settle();
}

void ScriptLoan::settle() {
  std::vector<Entry> entries;
  entries.swap(m_entries);
  for (const Entry& entry : entries) {
    const unsigned int now = entry.object->retainCount();
    if (now < entry.count) {
      engine::log("%s: the scripts released the %s they were lent (%u time(s)); it stays with its owner",
                  m_event, entry.what, entry.count - now);
      for (unsigned int i = now; i < entry.count; ++i) entry.object->retain();
    }
    entry.object->release();
  }
}

}  // namespace logic
}  // namespace zef
