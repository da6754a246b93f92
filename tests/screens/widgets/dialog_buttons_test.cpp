// Every dialog's labelled buttons are of one kind: the pushable pill (a face over a darker
// lip), as the end screen's and the store's are; none is a flat one.
#include <map>
#include <string>

#include "screens/screen_fixture.h"
#include "screens/widgets/animated_button.h"

using namespace screens_testing;

namespace {

class DialogButtonsTest : public ScreenTest {};

const char* const kDialogs[] = {"RateMeDialog",         "InAppUpdateDialog", "Canvas/UIQuitDialog",
                                "Canvas/UIStoreDialog", "Canvas/UIRevive",   "Canvas/UIEndGame"};

}  // namespace

TEST_F(DialogButtonsTest, EveryLabelledDialogButtonIsThePushablePill) {
    BootToLobby(1);
    std::map<std::string, int> perDialog;
    eng::GameObject::ForEachObject([&](eng::GameObject& go) {
        if (!go.GetComponent<tarvex::AnimatedButton>()) return;
        const std::string path = go.Path();
        const char* dialog = nullptr;
        for (const char* d : kDialogs)
            if (path.rfind(std::string(d) + "/", 0) == 0) dialog = d;
        if (!dialog) return;
        eng::Transform* label = go.transform()->Find("Label");
        const eng::Text* text = label ? label->GetComponent<eng::Text>() : nullptr;
        if (!text) return;  // an icon button (the store's close cross)
        ++perDialog[dialog];
        const eng::Image* face = go.GetComponent<eng::Image>();
        ASSERT_NE(face, nullptr) << path;
        EXPECT_EQ(face->sprite(), "btn_pill") << path << " is a flat button";
    });
    EXPECT_EQ(perDialog["RateMeDialog"], 3) << "rate, not now, never";
    EXPECT_EQ(perDialog["InAppUpdateDialog"], 2) << "update, later";
    EXPECT_EQ(perDialog["Canvas/UIQuitDialog"], 2);
}
