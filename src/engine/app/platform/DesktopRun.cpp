#include "engine/app/Application.h"
#include "engine/app/MainLoop.h"

namespace engine {

int RunLoop(std::unique_ptr<Application> app) { return app->Run(); }

}  // namespace engine
