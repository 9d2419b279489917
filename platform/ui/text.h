#pragma once

#include <array>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/ui/alignment.h"
#include "platform/ui/graphic.h"

namespace Platform {

// A line or block of text; the font is found by name at draw time. It
// follows its transform: scaled, it is laid out at the same size and drawn
// bigger (made at the size shown, so it stays sharp); turned, it turns.
//
// Its mesh, which mesh effects rewrite, is one quad over the laid-out block,
// placed in the rect by the alignment, texture 0..1 over the block. Only the
// presentation layer knows the fonts, so it hands the block's size in
// (SetLayoutSize); until then the block is the whole rect.
class Text : public Graphic {
public:
    std::string text;
    std::string font;
    int fontSize = 14;
    Alignment alignment = Alignment::MiddleCenter;
    // Long lines break at spaces to fit the rect's width.
    bool wrap = true;

    // In local units; a new size rebuilds the mesh.
    void SetLayoutSize(glm::vec2 size);
    // The block's lower left and upper right corners in local units.
    std::array<glm::vec2, 2> LayoutBox() const;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::optional<glm::vec2> layoutSize_;
};

}  // namespace Platform
