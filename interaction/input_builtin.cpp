// input_builtin.cpp - the input and input_parameters built-ins: the CQL list
// of item descriptions becomes the lines of the input values dialog, and
// the answers of OK are written back into that same list, in place.
#include "core/arguments.h"
#include "core/builtins.h"
#include "core/cql_binding.h"
#include "platform/kernel/messages.h"
#include "core/result_view.h"
#include "core/views.h"
#include "interaction/input.h"
#include "platform/kernel.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace query {
namespace {

// A line record with what it owns; the record comes first, so the dialog's
// QueryInputItem pointer is the Record's.
struct Record {
    // onOk turns an item's address back into its Record with a plain cast, so no member may be
    // placed before this one.
    QueryInputItem item{};
    std::string prompt;
    const CQL_List *choiceList = nullptr; // of a menu or list line

    // What has to be freed depends on item.kind, because the same word fields hold pointers for
    // some kinds and plain numbers for others. A menu's result is an index and is left alone, as
    // is its current, which is borrowed from the CQL list.
    ~Record() {
        switch (item.kind) {
        case QUERY_INPUT_STRING:
        case QUERY_INPUT_FILE: std::free(reinterpret_cast<char *>(item.result)); break;
        case QUERY_INPUT_REFERENCE:
            std::free(reinterpret_cast<char *>(item.result));
            if (item.type && item.type->free) item.type->free(item.current);
            break;
        case QUERY_INPUT_MENU: QueryInputList_Destroy(static_cast<QueryInputList *>(item.callerData)); break;
        case QUERY_INPUT_LIST:
            QueryInputList_Destroy(reinterpret_cast<QueryInputList *>(item.value));
            QueryInputList_Destroy(reinterpret_cast<QueryInputList *>(item.defaultValue));
            QueryInputList_Destroy(reinterpret_cast<QueryInputList *>(item.result));
            break;
        default: break;
        }
        if (item.choices) {
            for (size_t i = 0; i < item.choices->count; ++i)
                std::free(reinterpret_cast<char *>(item.choices->words[i]));
            QueryInputList_Destroy(item.choices);
        }
    }
};

using Records = std::vector<std::unique_ptr<Record>>;

// Shared by the two button callbacks and builtinInput: items is the caller's own list, not a copy,
// and cancelled is read once the dialog has returned.
struct ClientData {
    CQL_List *items;
    int cancelled;
};

// Gives an empty string for a type that has no toText or returns NULL from it. The C string is
// released here, so callers hold nothing to free.
std::string textForm(CQL_Type type, CQL_Value value) {
    if (!type || !type->toText) return "";
    char *t = type->toText(value);
    std::string s = t ? t : "";
    std::free(t);
    return s;
}

bool equal(CQL_Type type, CQL_Value a, CQL_Value b) { return type && type->equal && type->equal(a, b); }

QueryInputList *newList() {
    QueryInputList *l = QueryInputList_Create();
    if (!l) throw std::bad_alloc();
    return l;
}

void append(QueryInputList *l, uintptr_t word) {
    if (!QueryInputList_Append(l, word)) throw std::bad_alloc();
}

void addChoiceText(QueryInputItem &item, const std::string &text) {
    char *copy = strdup(text.c_str());
    if (!copy) throw std::bad_alloc();
    if (!QueryInputList_Append(item.choices, reinterpret_cast<uintptr_t>(copy))) {
        // The list did not take the string, so it is freed here; once appended, it belongs to the
        // item and goes with ~Record.
        std::free(copy);
        throw std::bad_alloc();
    }
}

const CQL_List *listOf(const CQL_ListElement *e) {
    return e && e->type == CQL_listType ? static_cast<const CQL_List *>(CQL_ToPtr(e->value)) : nullptr;
}

// The match is exact and case-sensitive. An undefined string, held as 0, matches no keyword.
bool isKeyword(const CQL_ListElement *e, const char *word) {
    if (!e || e->type != CQL_stringType || !e->value) return false;
    return std::strcmp(static_cast<const char *>(CQL_ToPtr(e->value)), word) == 0;
}

// The indices of the choices equal to each element of `values`, in order;
// only choices of an element's own type can match it.
QueryInputList *indicesOf(const CQL_List *choices, const CQL_List *values) {
    // With choices {"a","b","c"} and values {"c","a"} the result is {2,0}. A value without an
    // equal choice is dropped, and a NULL values list gives an empty result.
    QueryInputList *out = newList();
    for (unsigned i = 0; values && i < values->count; ++i) {
        const CQL_ListElement *v = values->elements[i];
        for (unsigned j = 0; j < choices->count; ++j) {
            const CQL_ListElement *c = choices->elements[j];
            if (c->type == v->type && equal(c->type, c->value, v->value)) {
                append(out, j);
                // Stops at the first equal choice, so duplicates among the choices yield one index
                // per value.
                break;
            }
        }
    }
    return out;
}

// Checks one description and picks the dialog line from its element count, the type of its second
// element and its fourth element. The number n is the 1-based position reported in errors. The
// code after each argumentError relies on that call not returning.
std::unique_ptr<Record> makeRecord(const CQL_ListElement *element, int n) {
    const CQL_List *l = listOf(element);
    if (!l) argumentError("query:CqlBadInList", n);
    if (l->count < 1 || l->count > 5) argumentError("query:CqlBadInListElem", n);
    const CQL_ListElement *first = l->elements[0];
    if (first->type != CQL_stringType) argumentError("query:CqlBadInPrompt", n);

    auto r = std::make_unique<Record>();
    QueryInputItem &item = r->item;
    r->prompt = first->value ? static_cast<const char *>(CQL_ToPtr(first->value)) : "<undef>";
    // Points into the Record's own string, so a Record must stay at its address; that is why
    // Records holds unique_ptrs rather than the records themselves.
    item.prompt = r->prompt.c_str();
    if (l->count == 1) {
        item.kind = QUERY_INPUT_SEPARATOR;
        item.type = CQL_voidType;
        return r;
    }
    const CQL_ListElement *value = l->elements[1];
    CQL_Type vt = value->type;
    item.type = vt;
    // With three elements, the third counts as a default if it has the value's type; otherwise the
    // value doubles as the default. With four or five, the third is the default's place whatever
    // its type.
    bool hasDefault = l->count >= 4 || (l->count == 3 && l->elements[2]->type == vt);
    const CQL_ListElement *def = hasDefault ? l->elements[2] : value;
    // A default of another type than the value's does not fit the line.
    const CQL_ListElement *sameDef = def->type == vt ? def : value;

    if (l->count <= 3) {
        // Comparing with 1 makes every other boolean value, such as an undefined one, show as
        // false.
        if (vt == CQL_booleanType) {
            item.kind = QUERY_INPUT_BOOLEAN;
            item.value = value->value == 1;
            item.defaultValue = sameDef->value == 1;
        } else if (Query_CQLGetFunction(0, vt) || Query_CQLGetFunction(1, vt) || Query_CQLGetFunction(3, vt)) {
            item.kind = QUERY_INPUT_REFERENCE;
            item.value = value->value;
            item.defaultValue = sameDef->value;
            // The line works on its own copy where the type can copy, since toWidget and onPaste
            // free and replace current while the list still holds the original.
            item.current = vt->copy ? vt->copy(value->value) : value->value;
        } else {
            item.kind = QUERY_INPUT_STRING;
            // The raw CQL value is stored, still owned by the list; toWidget makes the text from
            // it and answerOf parses the edited text back with fromText.
            item.value = value->value;
            item.defaultValue = sameDef->value;
        }
        return r;
    }

    const CQL_ListElement *spec = l->elements[3];
    // Tested before the keywords, so a list value needs a non-empty list of choices as its fourth
    // element.
    if (vt == CQL_listType) {
        const CQL_List *choices = listOf(spec);
        if (!choices || choices->count == 0) argumentError("query:CqlBadInListElem", n);
        item.kind = QUERY_INPUT_LIST;
        item.choices = newList();
        for (unsigned j = 0; j < choices->count; ++j)
            addChoiceText(item, textForm(choices->elements[j]->type, choices->elements[j]->value));
        // Selections are kept as positions in the choice list. Choices of every type are shown
        // here, so entry j is element j and no map is needed as in a menu.
        item.value = reinterpret_cast<uintptr_t>(indicesOf(choices, listOf(value)));
        item.defaultValue = reinterpret_cast<uintptr_t>(indicesOf(choices, listOf(sameDef)));
        item.result = reinterpret_cast<uintptr_t>(newList());
        r->choiceList = choices;
        return r;
    }
    // FILE needs the fifth element, a string pattern. Without it the description falls through to
    // the menu branch, where the keyword is not a list and CqlBadInListElem is raised.
    if (isKeyword(spec, "FILE") && vt == CQL_stringType && l->count == 5 && l->elements[4]->type == CQL_stringType) {
        item.kind = QUERY_INPUT_FILE;
        item.value = value->value;
        item.defaultValue = sameDef->value;
        item.choices = newList();
        const char *pattern = static_cast<const char *>(CQL_ToPtr(l->elements[4]->value));
        addChoiceText(item, pattern && *pattern ? pattern : "*");
        return r;
    }
    if (isKeyword(spec, "DIRECTORY") && vt == CQL_stringType) {
        item.kind = QUERY_INPUT_FILE;
        item.value = value->value;
        item.defaultValue = sameDef->value;
        item.choices = newList();
        addChoiceText(item, "directory");
        return r;
    }
    if (isKeyword(spec, "CHECK") && vt == CQL_booleanType) {
        item.kind = QUERY_INPUT_CHECK;
        item.value = value->value == 1;
        item.defaultValue = sameDef->value == 1;
        return r;
    }
    // A menu of the choices of the value's type; callerData maps each shown
    // entry to its place in the choice list.
    const CQL_List *choices = listOf(spec);
    // A misspelled keyword, or one that does not fit the value's type, also ends here.
    if (!choices || choices->count == 0) argumentError("query:CqlBadInListElem", n);
    item.kind = QUERY_INPUT_MENU;
    item.choices = newList();
    auto *map = newList();
    // Handed to the item at once, so ~Record frees the map if a later step throws.
    item.callerData = map;
    int valueIndex = -1, defaultIndex = -1;
    for (unsigned j = 0; j < choices->count; ++j) {
        const CQL_ListElement *c = choices->elements[j];
        // For an integer value and choices {1,"x",2}, the string is skipped: the menu shows two
        // entries and the map is {0,2}, so shown entry 1 leads back to element 2.
        if (c->type != vt) continue;
        int shown = static_cast<int>(map->count);
        addChoiceText(item, textForm(c->type, c->value));
        append(map, j);
        // The first equal choice wins; later duplicates leave the index as it is.
        if (valueIndex < 0 && equal(vt, c->value, value->value)) valueIndex = shown;
        if (defaultIndex < 0 && def->type == vt && equal(vt, c->value, def->value)) defaultIndex = shown;
    }
    // A value found among no choices selects the first entry, and a default that is missing or of
    // another type follows the value.
    if (valueIndex < 0) valueIndex = 0;
    if (defaultIndex < 0) defaultIndex = valueIndex;
    item.value = static_cast<uintptr_t>(valueIndex);
    item.defaultValue = static_cast<uintptr_t>(defaultIndex);
    item.current = reinterpret_cast<uintptr_t>(choices);
    r->choiceList = choices;
    return r;
}

// The copy lets the answer be deleted with its description without touching the choice it came
// from.
CQL_ListElement *copyElement(const CQL_ListElement *e) {
    CQL_Value v = e->type && e->type->copy ? e->type->copy(e->value) : e->value;
    return CQL_ListElementMake(e->type, v);
}

// The answer of a record, NULL when its line keeps what it holds.
CQL_ListElement *answerOf(const Record &r) {
    const QueryInputItem &item = r.item;
    switch (item.kind) {
    case QUERY_INPUT_BOOLEAN:
    case QUERY_INPUT_CHECK: return CQL_ListElementMake(CQL_booleanType, item.result ? 1 : 0);
    case QUERY_INPUT_STRING:
    case QUERY_INPUT_FILE: {
        const char *text = reinterpret_cast<const char *>(item.result);
        return CQL_ListElementMake(item.type, item.type->fromText(text ? text : ""));
    }
    case QUERY_INPUT_REFERENCE:
        // Takes current rather than result, because toWidget and onPaste keep the chosen reference
        // there. It is copied since ~Record frees current.
        return CQL_ListElementMake(item.type, item.type->copy ? item.type->copy(item.current) : item.current);
    case QUERY_INPUT_MENU: {
        auto *map = static_cast<const QueryInputList *>(item.callerData);
        auto shown = static_cast<intptr_t>(item.result);
        // A negative index means no entry is chosen, and an index beyond the map is refused too;
        // the description then keeps its value.
        if (shown < 0 || !map || static_cast<size_t>(shown) >= map->count) return nullptr;
        return copyElement(r.choiceList->elements[map->words[shown]]);
    }
    case QUERY_INPUT_LIST: {
        // The list is built even when nothing is chosen, so an empty selection replaces the old
        // value with an empty list.
        CQL_List *answer = CQL_ListMake();
        auto *chosen = reinterpret_cast<const QueryInputList *>(item.result);
        for (size_t i = 0; chosen && i < chosen->count; ++i)
            if (chosen->words[i] < r.choiceList->count)
                CQL_ListAppend(answer, copyElement(r.choiceList->elements[chosen->words[i]]));
        return CQL_ListElementMake(CQL_listType, CQL_FromPtr(answer));
    }
    case QUERY_INPUT_SEPARATOR: return nullptr;
    default: std::fputs("Query: Unexpected type in InputAction\n", stdout); return nullptr;
    }
}

// Record i belongs to list element i, as builtinInput makes one per element in order. Exceptions
// are held back from the dialog that calls this; lines written before a failure keep their new
// answers.
int onOk(QueryInputList *records, void *data) {
    auto *client = static_cast<ClientData *>(data);
    try {
        for (size_t i = 0; i < records->count && i < client->items->count; ++i) {
            auto *r = reinterpret_cast<Record *>(records->words[i]);
            CQL_List *l = static_cast<CQL_List *>(CQL_ToPtr(client->items->elements[i]->value));
            CQL_ListElement *answer = answerOf(*r);
            if (!answer) continue;
            // The answer goes in as second element and pushes the old value to third. From
            // {prompt, 5} and answer 7 comes {prompt, 7, 5}, so the old value becomes the default.
            // From {prompt, 5, 1} comes {prompt, 7, 5, 1}, and removing the third leaves {prompt,
            // 7, 1}.
            CQL_ListInsert(l, 2, answer);
            if (l->count > 3) CQL_ListElementDelete(CQL_ListRemove(l, 3));
        }
    } catch (...) {
        // What could not be written stays as it was.
    }
    return 1;
}

// Just sets the flag; the abort waits until builtinInput has released its records.
int onCancel(QueryInputList *, void *data) {
    static_cast<ClientData *>(data)->cancelled = 1;
    return 1;
}

// Turns a stored value into what the line displays: newly allocated text for references, strings
// and files, and the unchanged word for the others, whose values are flags, indices or index
// lists.
uintptr_t toWidget(QueryInputItem *item, uintptr_t value) {
    switch (item->kind) {
    case QUERY_INPUT_REFERENCE:
        // The reference shown (at opening, by Reset or Default) is the one OK
        // answers, also after a paste.
        if (item->current != value && item->type->copy) {
            // Copied before the old reference is freed, so current stays valid should the copy
            // throw.
            CQL_Value copy = item->type->copy(value);
            if (item->type->free) item->type->free(item->current);
            item->current = copy;
        }
        return reinterpret_cast<uintptr_t>(item->type->toText ? item->type->toText(value) : strdup(""));
    case QUERY_INPUT_STRING:
    case QUERY_INPUT_FILE:
        return reinterpret_cast<uintptr_t>(item->type->toText ? item->type->toText(value) : strdup(""));
    default: return value;
    }
}

char *onPaste(QueryInputItem *item) {
    CQL_Type type = item->type;
    // A failure of the text's GetClipboard stays inside this frame: the run
    // goes on after the dialog.
    query::kernel::Frame frame;
    try {
        CQL_Value undefined = type->nullValue();
        CQL_Function *get = Query_CQLGetFunction(2, type);
        if (!get) return type->toText(undefined);
        CQL_Value args[1] = {undefined};
        CQL_Value v = CQL_EvalSeparateFunction(get, args);
        // The old reference is freed after the evaluation has succeeded, so a failing function
        // leaves current untouched. The item then owns the new value.
        if (type->free) type->free(item->current);
        item->current = v;
        return type->toText(v);
    } catch (const query::kernel::Exception &e) {
        frame.caught(e);
        Query_DisplayError(e.what());
    } catch (const std::exception &e) {
        Query_DisplayError(e.what());
    } catch (...) {
    }
    // NULL tells the dialog that there is no text to paste.
    return nullptr;
}

} // namespace

CQL_Value builtinInput(CQL_Expr *titleExpr, CQL_Expr *itemsExpr) {
    // Kept outside the block because client is gone by the time it is tested.
    bool cancelled = false;
    {
        Argument title(titleExpr);
        Argument items(itemsExpr);
        cql_valueUnion = 0;
        if (items.undefined() || !items.list()) return 0;
        CQL_List *list = items.list();
        Records records;
        // All descriptions are checked before the dialog opens, so a bad one raises its error with
        // nothing shown or changed.
        for (unsigned i = 0; i < list->count; ++i)
            records.push_back(makeRecord(list->elements[i], static_cast<int>(i + 1)));
        // Holds bare addresses of the items and owns none of them; declared after records, it is
        // destroyed before them.
        std::unique_ptr<QueryInputList, void (*)(QueryInputList *)> words(newList(), QueryInputList_Destroy);
        for (auto &r : records) append(words.get(), reinterpret_cast<uintptr_t>(&r->item));

        // The user sees what the run has made so far.
        if (query::ResultView shown = query::currentResultView()) {
            shown.ops->show(shown.view);
            QueryView_Map(reinterpret_cast<QueryView *>(shown.view));
        }
        QueryMessage_Show();

        ClientData client{list, 0};
        // client, words and the records are locals used by the callbacks, so this call has to last
        // until the dialog is closed.
        Query_QueryInputValues(title.undefined() || !title.string() ? "" : title.string(), words.get(), onOk,
                               onCancel, toWidget, onPaste, &client);
        cancelled = client.cancelled != 0;
    }
    // Called after the block, so that the arguments, records and word list are already released
    // however the abort leaves this function.
    if (cancelled) CQL_Abort();
    cql_valueUnion = 0;
    return 0;
}

} // namespace query
