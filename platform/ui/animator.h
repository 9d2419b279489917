#pragma once

#include <string>

#include "platform/scene/component.h"

namespace Platform {

// Holds the animation controller a picture plays; empty: none.
class Animator : public Component {
public:
    std::string controller;
};

}  // namespace Platform
