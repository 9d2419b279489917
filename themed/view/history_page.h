#pragma once

#include <vector>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
#include "platform/scene/component.h"

namespace Platform {
class Button;
class CanvasGroup;
class Image;
class SceneObject;
class Text;
class Transform;
class World;
}  // namespace Platform

namespace RavvelFramework {
class Ravvel;
}

namespace Corvala::Slot {

class Tesk;
class TeskUI;
struct RoundRecord;

// The machine's last rounds, newest first, five to a page, each with its
// grid drawn in the machine's symbols; and the session page beside it with
// the player's figures. Opened by "Button History"; the arrows' buttons, the
// shoulders, a click or the back key work it, as the pay table's page.
class HistoryPage : public Platform::Component {
public:
    static constexpr int kRowsPerPage = 5;

    // One round's line on the page.
    struct Row {
        Platform::Weak<Platform::SceneObject> root;
        std::vector<Platform::Weak<Platform::Image>> cells;
        Platform::Weak<Platform::Text> title;
        Platform::Weak<Platform::Text> detail;
    };

    // The page itself, shown while open; this component stays awake beside it.
    Platform::Weak<Platform::SceneObject> pageObject;
    Platform::Weak<Tesk> tesk;
    Platform::Weak<RavvelFramework::Ravvel> machine;
    Platform::Weak<Platform::CanvasGroup> panelButtons;
    Platform::Weak<Platform::Button> openButton;
    Platform::Weak<Platform::Button> previousButton;
    Platform::Weak<Platform::Button> nextButton;
    Platform::Weak<Platform::Button> sessionButton;
    Platform::Weak<Platform::Button> closeButton;
    Platform::Weak<Platform::Button> backButton;
    Platform::Weak<Platform::SceneObject> roundsPanel;
    Platform::Weak<Platform::SceneObject> sessionPanel;
    Platform::Weak<Platform::Text> titleText;
    Platform::Weak<Platform::Text> pageText;
    Platform::Weak<Platform::Text> emptyText;
    std::vector<Row> rows;
    // The figures' texts: this session's, then since the first start, a row each.
    std::vector<Platform::Weak<Platform::Text>> sessionTexts;
    std::vector<Platform::Weak<Platform::Text>> totalTexts;

    bool isOpen() const;
    int page() const { return page_; }
    int pageCount() const;
    void Open();
    void Close();
    void Turn(int pages);
    void ShowSession(bool show);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void Refresh();
    void RefreshFigures();
    void ShowRound(Row& row, const RoundRecord& round);
    void Select(Platform::Button* button);

    int page_ = 0;
    Platform::Connections connections_;
};

// Builds the page (closed) over the whole canvas and its "Button History"
// among the panel's buttons.
HistoryPage& BuildHistoryPage(Platform::World& world, Platform::Transform& canvas, RavvelFramework::Ravvel& machine,
                              TeskUI& view);

}  // namespace Corvala::Slot
