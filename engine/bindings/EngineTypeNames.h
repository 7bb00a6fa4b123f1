#pragma once

// The engine's classes under their script type names: generated glue names engine types by the
// plain class name (the name scripts see in errors and tolua.cast), so the glue needs them at
// global scope. Included by generated binding files only (through ToluaSupport.h).

#include "engine/base/Array.h"
#include "engine/base/Bool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Double.h"
#include "engine/base/Float.h"
#include "engine/base/Integer.h"
#include "engine/base/Point.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/String.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/files/FileUtils.h"
#include "engine/files/UserDefault.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using engine::Array;
using engine::Bool;
using engine::Dictionary;
using engine::Director;
using engine::Double;
using engine::FileUtils;
using engine::Float;
using engine::Integer;
using engine::Layer;
using engine::Node;
using engine::NotificationCenter;
using engine::Point;
using engine::Rect;
using engine::Ref;
using engine::Scene;
using engine::Size;
using engine::String;
using engine::UserDefault;
