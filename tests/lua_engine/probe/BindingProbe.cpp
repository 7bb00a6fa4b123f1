#include "tests/lua_engine/probe/BindingProbe.h"

int BindingProbe::s_live = 0;
int ProbeValue::s_live = 0;

BindingProbe* BindingProbe::create() {
  auto* probe = new BindingProbe();
  probe->autorelease();
  return probe;
}
