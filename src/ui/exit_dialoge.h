#pragma once
#include "engine/core/Component.h"

// Marks the main menu's exit dialog. The main menu shows it and handles its buttons.
class exit_dialoge : public engine::Component {};
