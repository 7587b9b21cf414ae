#pragma once
#include "engine/core/Component.h"

// Marks the object that groups a hunting scene's spawn areas; it has no behaviour of its own.
class AreaManager : public engine::Component {};
