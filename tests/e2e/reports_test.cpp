// The program's reports as the user sees them: message boxes with their Czech titles and texts,
// over a main window that takes no input while a box is up, and a program that goes on after each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/uidriver/uidriver.h"

namespace {

using uidriver::box;
using uidriver::icon_kind;
using uidriver::key;
using uidriver::window;

// The text of id_progress is compared with progress() after each box; id_next is clicked to bring
// up the next report.
constexpr int id_progress = 100;
constexpr int id_next = 101;

// The first n characters of a UTF-8 text.
std::string first_chars(const std::string& text, size_t n)
{
    // Counts characters by skipping UTF-8 continuation bytes (10xxxxxx). For example, with "ďa"
    // and n = 1, end moves from 0 to 1, skips the continuation byte to 2, and returns "ď". A text
    // shorter than n characters comes back whole.
    size_t end = 0;
    for (size_t chars = 0; end < text.size() && chars < n; ++chars)
        do ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
    return text.substr(0, end);
}

std::string long_report()
{
    std::string path = "C:\\";
    // Forty levels of six characters give 7 + 3 + 240 + 14 = 264 characters, well over the 199
    // kept. Its two-byte letters would be split by a byte count.
    for (int i = 0; i < 40; ++i) path += "ďábel\\";
    return "Soubor " + path + " nelze otevřít";
}

std::string progress(int reports) { return "po hlášení " + std::to_string(reports); }

// A box's expected title and text, plus the icon it must show.
struct expected_report {
    box shown;
    icon_kind icon;
};

void wait_icon(const window& b, icon_kind icon)
{
    using namespace std::chrono_literals;
    // The icon is polled rather than read once, so a box whose icon appears after its text still
    // passes.
    uidriver::wait_until([&] { return b.icon() == icon; }, "the box's icon");
}

TEST(Reports, ShowEachBoxOverTheDisabledMainWindowAndGoOn)
{
    // These are in the order the clicks on id_next bring them up. The first text is the long
    // report cut to 199 characters.
    const expected_report reports[] = {
        {{" Chyba ", first_chars(long_report(), 199)}, icon_kind::warning},
        {{" Interní chyba, informujte dodavatele ", "Chyba v souboru ..\\win\\we řádek 142"},
         icon_kind::error},
        {{" Chyba ", " Málo paměti"}, icon_kind::warning},
        {{" Chyba switch, informujte dodavatele ", "Chyba v souboru ..\\inst\\inst řádek 310"},
         icon_kind::error},
    };
    // Without this guard the first case would pass even if no cutting took place.
    ASSERT_NE(reports[0].shown.text, long_report()) << "the long report must pass the limit";

    uidriver::app demo(uidriver::beside_test("reportdemo.exe"));
    window main = demo.wait_window("Ukázka hlášení", "REPORTDEMO_MAIN");
    window other = demo.wait_window("Pomocné okno");
    // This counts the boxes closed so far; progress(returned) is the text the main window must
    // reach after each one.
    int returned = 0;
    for (const auto& r : reports) {
        SCOPED_TRACE(r.shown.title);
        main.click(id_next);
        window b = demo.expect_box(r.shown.title, r.shown.text);
        EXPECT_EQ(b.owner().hwnd(), main.hwnd());
        EXPECT_EQ(b.button_texts(), std::vector<std::string>{"OK"});
        // Every window of the program is expected to be disabled while the box is up, not just the
        // box's owner.
        EXPECT_FALSE(main.enabled());
        EXPECT_FALSE(other.enabled());
        wait_icon(b, r.icon);
        EXPECT_EQ(GetForegroundWindow(), b.hwnd());
        b.press(key::enter);
        demo.wait_gone(b);
        ++returned;
        // The program goes on asynchronously after the box goes, so its progress text is awaited
        // rather than read at once.
        uidriver::wait_until([&] { return main.text(id_progress) == progress(returned); },
                             "the program to go on after the box");
        EXPECT_TRUE(main.enabled());
        EXPECT_TRUE(other.enabled());
        uidriver::wait_until([&] { return GetForegroundWindow() == main.hwnd(); },
                             "the main window to take the keyboard again");
    }

    // Over an open modal dialog the box belongs to the dialog. Afterwards the dialog takes input
    // again, but the main window stays disabled behind it until the dialog closes.
    main.click(id_next);
    // The dialog itself is taken from the box queue before the report shown over it.
    window dialog = demo.expect_box("Otevřený dialog", "Dialog je otevřen");
    window b = demo.expect_box(" Chyba ", "Hlášení nad otevřeným dialogem");
    EXPECT_EQ(b.owner().hwnd(), dialog.hwnd());
    EXPECT_FALSE(dialog.enabled());
    EXPECT_FALSE(main.enabled());
    EXPECT_FALSE(other.enabled());
    b.press(key::enter);
    demo.wait_gone(b);
    // Five is the four reports of the loop plus this one.
    uidriver::wait_until([&] { return dialog.text(id_progress) == progress(5); },
                         "the dialog to go on after the box");
    EXPECT_TRUE(dialog.enabled());
    EXPECT_FALSE(main.enabled());
    EXPECT_TRUE(other.enabled());
    dialog.click(IDOK);
    demo.wait_gone(dialog);
    uidriver::wait_until([&] { return main.enabled(); }, "the main window enabled by the dialog's end");

    // The transcript holds the dialog as well, in the order it appeared.
    std::vector<box> conversation;
    for (const auto& r : reports) conversation.push_back(r.shown);
    conversation.push_back({"Otevřený dialog", "Dialog je otevřen"});
    conversation.push_back({" Chyba ", "Hlášení nad otevřeným dialogem"});
    EXPECT_EQ(demo.transcript(), conversation);

    main.close();
    // The exit status is checked against 5, the same count the progress text reached.
    EXPECT_EQ(demo.wait_exit(), 5);
}

}  // namespace
