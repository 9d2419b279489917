#include "shell/lobby/lobby.h"

#include "platform/runtime/runtime.h"

bool Lobby::isTv() { return Platform::Device().IsTelevision(); }
