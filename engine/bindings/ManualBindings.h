#pragma once

struct lua_State;

namespace engine {

// Hand-written bindings that generated glue cannot express, in three groups. Each returns 1.
// Core engine classes (table engine).
int openCoreManualBindings(lua_State* L);
// Engine extensions (table engine.extensions), and setDelegate on engine.ScrollView and
// engine.TableView.
int openExtensionManualBindings(lua_State* L);
// The second widget set (table engine.widgets).
int openWidgetManualBindings(lua_State* L);

}  // namespace engine
