// menu.cpp - MENU sections read into menu trees, and the menu bar that
// collects the menus of action files.
//
// Lines of a MENU section (the header gives the menu's title and key):
//   ENTRY title [KEY key] COMMAND argument text
//   SEPARATOR
//   MENU title [KEY key]   ... END
#include "platform/actions/internal.hpp"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace query::actions;

// Levels counted with the section's own menu, so 31 further menus can nest below it. This also
// bounds the recursion in MenuNode.
constexpr int kMaxDepth = 32;

// One menu with everything its C record points at. Destroying the node frees its texts, its items
// and, through `children`, the whole tree below it.
struct MenuNode {
    Action_Menu menu; // what callers see: &menu
    // A deque because push_back leaves existing elements where they are, so the pointers `keep`
    // has returned stay valid. In a vector, growth would move the strings.
    std::deque<std::string> texts;
    std::vector<Action_MenuItem> itemRecords;
    // Nodes are held by pointer so that their addresses stay fixed while this vector grows;
    // `submenu` links and the parser's stack of open menus rely on that.
    std::vector<std::unique_ptr<MenuNode>> children;

    MenuNode() : menu{} {}
    const char *keep(std::string s) {
        texts.push_back(std::move(s));
        return texts.back().c_str();
    }
    // Must run after the last item is added, since `items` points into the vector's storage and a
    // later push_back could move it.
    void finish() {
        menu.count = static_cast<int>(itemRecords.size());
        menu.items = itemRecords.data();
        for (auto &c : children) c->finish();
    }
};
static_assert(std::is_standard_layout_v<MenuNode>);
// asMenuNode turns a menu record back into its node, which needs the record to be the first
// member.
static_assert(offsetof(MenuNode, menu) == 0);

// The node whose C record `menu` is (one Action_MenuParse made).
MenuNode *asMenuNode(Action_Menu *menu) { return reinterpret_cast<MenuNode *>(menu); }

// Checks the lines of one section and reports through it. In its methods `text` is a whole line or
// header and `column` is where its first byte stands, so a problem at offset n is reported at
// `column` + n.
struct Reader {
    const Action_Section *section;

    void error(int line, int column, const std::string &message) const {
        Action_SectionError(section, line, column, message.c_str());
    }

    // title [KEY key]; `pos` is left after them. False when reported.
    bool titleAndKey(std::string_view text, size_t &pos, int line, int column, std::string &title,
                     std::string &key) const {
        ScanError e;
        // Blanks are skipped in a separate variable to have a column for the messages; readOneWord
        // skips them itself from `pos`.
        size_t start = pos;
        while (start < text.size() && isBlank(text[start])) ++start;
        if (start >= text.size()) {
            error(line, column + static_cast<int>(start), "a title is expected");
            return false;
        }
        if (!readOneWord(text, pos, title, e)) {
            error(line, column + static_cast<int>(e.offset), e.message);
            return false;
        }
        // A word can be read without error and still be empty, so this is checked apart from a
        // missing title.
        if (title.empty()) {
            error(line, column + static_cast<int>(start), "the title is empty");
            return false;
        }
        // Without a KEY part the title serves as the key: `File` gives the key "File", while `File
        // KEY f` gives "f".
        key = title;
        size_t p = pos;
        while (p < text.size() && isBlank(text[p])) ++p;
        // KEY counts only as a whole word, so `KEYS` is left for the caller. `pos` moves past the
        // blanks only when KEY is found. An ENTRY command named KEY cannot directly follow the
        // title, as it would be read as this marker.
        if (text.substr(p, 3) == "KEY" && (p + 3 == text.size() || isBlank(text[p + 3]))) {
            pos = p + 3;
            size_t keyStart = pos;
            while (keyStart < text.size() && isBlank(text[keyStart])) ++keyStart;
            if (keyStart >= text.size()) {
                error(line, column + static_cast<int>(keyStart), "a key name is expected after KEY");
                return false;
            }
            if (!readOneWord(text, pos, key, e)) {
                error(line, column + static_cast<int>(e.offset), e.message);
                return false;
            }
            if (key.empty()) {
                error(line, column + static_cast<int>(keyStart), "the key name is empty");
                return false;
            }
        }
        return true;
    }

    bool nothingMore(std::string_view text, size_t pos, int line, int column, const char *what) const {
        while (pos < text.size() && isBlank(text[pos])) ++pos;
        if (pos < text.size()) {
            error(line, column + static_cast<int>(pos), std::string("unexpected text after ") + what);
            return false;
        }
        return true;
    }

    // ENTRY title [KEY key] COMMAND arguments; false when reported.
    bool entry(std::string_view text, size_t pos, int line, int column, MenuNode *into) const {
        std::string title, key;
        if (!titleAndKey(text, pos, line, column, title, key)) return false;
        while (pos < text.size() && isBlank(text[pos])) ++pos;
        // The command is a bare word up to the next blank, with no quoting.
        size_t cmdStart = pos;
        while (pos < text.size() && !isBlank(text[pos])) ++pos;
        std::string command(text.substr(cmdStart, pos - cmdStart));
        if (command.empty()) {
            error(line, column + static_cast<int>(cmdStart), "a command is expected after the title");
            return false;
        }
        // Without a tool context only the form of the name is checked; with one, the command must
        // already be registered when the menu is read.
        if (!isName(command) || (section->tool && !Action_ToolContextGetCommand(section->tool, command.c_str()))) {
            error(line, column + static_cast<int>(cmdStart), "unknown command \"" + command.substr(0, 40) + "\"");
            return false;
        }
        while (pos < text.size() && isBlank(text[pos])) ++pos;
        std::string_view arguments = text.substr(pos);
        // The arguments must split into words and use known variables only.
        size_t p = 0;
        ScanError e;
        Action_ToolContext *tool = section->tool;
        // Called for each reference in the arguments; returning false makes readWords fail with
        // this error. The variable is looked up but not evaluated. Without a tool context every
        // name is accepted.
        auto known = [tool](size_t at, const std::string &name, ScanError &err) {
            if (!tool || Action_ToolContextGetVariable(tool, name.c_str(), nullptr)) return true;
            err.offset = at;
            err.message = "unknown variable \"" + name.substr(0, 40) + "\"";
            return false;
        };
        // Null for the words means check only: the arguments are stored below as written, with
        // their references unexpanded.
        if (!readWords(arguments, p, WordMode::Command, nullptr, e, known)) {
            // The offset is relative to the arguments, so their start `pos` is added: in `ENTRY
            // Open RUN %{x}` at column 1 the arguments start at offset 15, and an unknown x is
            // reported at column 16.
            error(line, column + static_cast<int>(pos + e.offset), e.message);
            return false;
        }
        // A null `into` is an entry in a menu that is being left out; it returns only here so that
        // its mistakes are still reported.
        if (!into) return true;
        Action_MenuItem item{};
        item.kind = ACTION_ITEM_ENTRY;
        // The item stores plain pointers, so each text is first copied into the node, which lives
        // as long as the item does.
        item.title = into->keep(title);
        item.key = into->keep(key);
        item.command = into->keep(command);
        item.arguments = into->keep(std::string(arguments));
        item.line = line;
        item.column = column;
        into->itemRecords.push_back(item);
        return true;
    }
};

} // namespace

struct Action_MenuBar {
    // Held by pointer, so menus returned by Action_MenuBarGet stay where they are when more are
    // added.
    std::vector<std::unique_ptr<MenuNode>> menus;
};

extern "C" {

Action_Menu *Action_MenuParse(const Action_Section *section) {
    if (!section) return nullptr;
    // Tells a caught exception from a header that was already reported; both give a null menu, but
    // only the first still needs a message.
    bool stopped = false;
    Action_Menu *menu = guarded<Action_Menu *>(
        "Action_MenuParse", nullptr,
        [&]() -> Action_Menu * {
            Reader r{section};
            auto root = std::make_unique<MenuNode>();
            std::string title, key;
            std::string_view header = section->arguments ? section->arguments : "";
            size_t pos = 0;
            // A bad title or key in the section's own header drops the whole menu, unlike a bad
            // nested header, which drops just that level.
            if (!r.titleAndKey(header, pos, section->line, section->column, title, key) ||
                !r.nothingMore(header, pos, section->line, section->column, "the menu's title and key"))
                return nullptr;
            root->menu.title = root->keep(title);
            root->menu.key = root->keep(key);
            root->menu.line = section->line;
            root->menu.column = section->column;

            // Open menus; nullptr stands for a level whose header was unusable:
            // its lines are still checked, and left out.
            std::vector<MenuNode *> stack{root.get()};
            for (int i = 0; i < section->count; ++i) {
                const Action_SectionLine &l = section->lines[i];
                std::string_view text = l.text ? l.text : "";
                size_t wordEnd = 0;
                while (wordEnd < text.size() && !isBlank(text[wordEnd])) ++wordEnd;
                std::string_view word = text.substr(0, wordEnd);
                MenuNode *top = stack.back();
                if (word == "ENTRY") {
                    // The result is not needed: a bad entry has been reported and left out, and
                    // the remaining lines are still read.
                    r.entry(text, wordEnd, l.line, l.column, top);
                } else if (word == "SEPARATOR") {
                    // The check for extra text comes before the test of `top`, so it also runs
                    // inside a menu that is being left out.
                    if (r.nothingMore(text, wordEnd, l.line, l.column, "SEPARATOR") && top) {
                        Action_MenuItem item{};
                        item.kind = ACTION_ITEM_SEPARATOR;
                        item.line = l.line;
                        item.column = l.column;
                        top->itemRecords.push_back(item);
                    }
                } else if (word == "MENU") {
                    size_t p = wordEnd;
                    MenuNode *child = nullptr;
                    if (stack.size() >= static_cast<size_t>(kMaxDepth)) {
                        // Reported only by the first menu over the limit. That menu is pushed as
                        // well, so anything nested deeper finds a larger stack and stays silent.
                        if (stack.size() == static_cast<size_t>(kMaxDepth))
                            r.error(l.line, l.column,
                                    "menus nest at most " + std::to_string(kMaxDepth) +
                                        " deep: this menu is left out");
                    } else if (r.titleAndKey(text, p, l.line, l.column, title, key) &&
                               r.nothingMore(text, p, l.line, l.column, "the menu's title and key") && top) {
                        auto node = std::make_unique<MenuNode>();
                        node->menu.title = node->keep(title);
                        node->menu.key = node->keep(key);
                        node->menu.line = l.line;
                        node->menu.column = l.column;
                        child = node.get();
                        Action_MenuItem item{};
                        item.kind = ACTION_ITEM_MENU;
                        // The item shares the child's title and key texts; they live in the child
                        // node, which the parent owns through `children`.
                        item.title = node->menu.title;
                        item.key = node->menu.key;
                        item.submenu = &child->menu;
                        item.line = l.line;
                        item.column = l.column;
                        top->itemRecords.push_back(item);
                        top->children.push_back(std::move(node));
                    }
                    // Pushed even when the menu is unusable, so that its END closes this level and
                    // not the one around it.
                    stack.push_back(child);
                } else if (word == "END") {
                    r.nothingMore(text, wordEnd, l.line, l.column, "END");
                    // The root stays on the stack because the section's closing END is not among
                    // its lines. This keeps stack.back() valid for each line.
                    if (stack.size() > 1) stack.pop_back();
                    else
                        r.error(l.line, l.column, "END without a MENU to close");
                } else {
                    std::string problem = "\"";
                    problem += word.substr(0, 40);
                    problem += "\" is not a menu line (expected ENTRY, SEPARATOR, MENU or END)";
                    r.error(l.line, l.column, problem);
                }
            }
            if (stack.size() > 1) r.error(section->line, section->column, "a nested MENU of this menu has no END");
            // Called once on the root, after the last line; it sets the item pointers and counts
            // of the whole tree.
            root->finish();
            // Ownership passes to the caller, who frees the tree with Action_MenuDestroy. Faulty
            // lines do not prevent this: the menu is returned without them.
            return &root.release()->menu;
        },
        &stopped);
    if (stopped) Action_SectionError(section, section->line, section->column, "the menu is left out");
    return menu;
}

// Takes a root from Action_MenuParse and frees its submenus too. A submenu must not be passed
// here, because its parent would delete it again. Null is allowed.
void Action_MenuDestroy(Action_Menu *menu) { delete asMenuNode(menu); }

Action_MenuBar *Action_MenuBarCreate(void) {
    return guarded<Action_MenuBar *>("Action_MenuBarCreate", nullptr, [] { return new Action_MenuBar; });
}

void Action_MenuBarDestroy(Action_MenuBar *bar) { delete bar; }

int Action_MenuBarCount(const Action_MenuBar *bar) { return bar ? static_cast<int>(bar->menus.size()) : 0; }

const Action_Menu *Action_MenuBarGet(const Action_MenuBar *bar, int index) {
    // An index outside 0 to count - 1 gives null. The menu returned belongs to the bar and ends
    // with it.
    if (!bar || index < 0 || static_cast<size_t>(index) >= bar->menus.size()) return nullptr;
    return &bar->menus[static_cast<size_t>(index)]->menu;
}

int Action_MenuBarParse(const Action_Section *section) {
    if (!section) return 0;
    // The bar arrives as the data registered with the section's keyword, and is cast without a
    // check, so that data must be an Action_MenuBar or null.
    auto *bar = static_cast<Action_MenuBar *>(section->data);
    Action_Menu *menu = Action_MenuParse(section);
    if (!menu) return 0;
    // Without a bar the section is only checked: its problems have been reported, the tree is
    // dropped and the result is still 1.
    if (!bar) {
        Action_MenuDestroy(menu);
        return 1;
    }
    const bool added = guarded<bool>("Action_MenuBarParse", false, [&] {
        // The unique_ptr is built from the raw pointer only once the vector has room. If growing
        // fails, nothing has taken the menu over, which is why it is destroyed below.
        bar->menus.emplace_back(asMenuNode(menu));
        return true;
    });
    if (!added) Action_MenuDestroy(menu);
    return added ? 1 : 0;
}

} // extern "C"
