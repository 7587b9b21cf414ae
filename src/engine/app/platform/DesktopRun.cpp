#include "app/Application.h"
#include "app/MainLoop.h"

namespace engine {

int RunLoop(std::unique_ptr<Application> app) { return app->Run(); }

}  // namespace engine
