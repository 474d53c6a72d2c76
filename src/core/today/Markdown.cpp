/*
 * Renders Markdown as HTML with cmark-gfm, adding highlights and clickable task boxes and showing
 * raw HTML as text. toHtmlPieces parses the source, then flattens, rewrites, splits and renders
 * the tree, in that order. What this code draws itself travels through the tree as custom nodes
 * carrying ready HTML, which a per-thread set tracks until they are freed. Two other functions
 * work on the source text without parsing it: one switches a task's box, the other finds the place
 * where given pieces of text end.
 */
#include "core/today/Markdown.h"

#include "core/today/MarkdownBounds.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>
#include <cmark-gfm/buffer.h>
#include <cmark-gfm/chunk.h>
#include <cmark-gfm/render.h>
#include <cstring>
#include <memory>
#include <mutex>

namespace hourbloom::markdown {

namespace {

// What one of our own inline nodes writes: HTML made here, with every piece of
// the user's text escaped, and the same as plain text (inside an image's alt).
struct Markup
{
    QByteArray html;
    QByteArray plain;
    // The free callback receives just this data, so the way back to the node is kept here.
    cmark_node* node = nullptr;
};

// Our nodes not yet freed during one rendering. The table extension drops
// nodes an inline extension made inside a header row without freeing them;
// what is left here once the tree is freed is freed too.
thread_local QSet<cmark_node*>* liveMarkup = nullptr;

// Called by cmark when the node is freed. Taking the node out of the set keeps the cleanup in
// toHtmlPieces from freeing it a second time.
void freeMarkup(cmark_mem*, void* data)
{
    auto* markup = static_cast<Markup*>(data);
    if (liveMarkup) {
        liveMarkup->remove(markup->node);
    }
    delete markup;
}

// Works in one pass, so the ampersands it writes are not escaped again: a<b becomes a&lt;b.
QByteArray escaped(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Both types are assigned when hourbloomExtension first runs; no node of ours may be made before
// that.
cmark_node_type markupType = CMARK_NODE_NONE;
// The same as a block: parts of long blocks, rendered here.
cmark_node_type blockMarkupType = CMARK_NODE_NONE;

void renderMarkup(cmark_syntax_extension*, cmark_html_renderer* renderer, cmark_node* node,
                  cmark_event_type event, int)
{
    // rewrite gives such lists this extension, so they arrive here beside our own nodes. cmark
    // still renders the items between the two events.
    if (cmark_node_get_type(node) == CMARK_NODE_LIST) {
        // A list of task items only: the boxes are its marks, a bullet beside each is noise.
        cmark_strbuf* html = renderer->html;
        if (event == CMARK_EVENT_ENTER) {
            if (html->size > 0 && html->ptr[html->size - 1] != '\n') {
                cmark_strbuf_putc(html, '\n');
            }
            cmark_strbuf_puts(html, "<ul style=\"list-style-type: none;\">\n");
        } else {
            cmark_strbuf_puts(html, "</ul>\n");
        }
        return;
    }
    if (event != CMARK_EVENT_ENTER) {
        return;
    }
    const auto* markup = static_cast<const Markup*>(cmark_node_get_user_data(node));
    if (markup) {
        cmark_strbuf_puts(renderer->html,
                          (renderer->plain ? markup->plain : markup->html).constData());
    }
}

// A list drawn by our renderer keeps its usual type name.
const char* markupTypeString(cmark_syntax_extension*, cmark_node* node)
{
    if (cmark_node_get_type(node) == CMARK_NODE_LIST) {
        return "list";
    }
    return "hourbloom_markup";
}

// The default type is read at each call, not at compile time, so it picks up the value assigned at
// registration. The node owns the heap copy of `markup` and releases it through freeMarkup.
cmark_node* newMarkup(cmark_syntax_extension* extension, Markup markup,
                      cmark_node_type type = markupType)
{
    cmark_node* node =
        cmark_node_new_with_mem_and_ext(type, cmark_get_default_mem_allocator(), extension);
    markup.node = node;
    cmark_node_set_user_data(node, new Markup(std::move(markup)));
    cmark_node_set_user_data_free_func(node, freeMarkup);
    if (liveMarkup) {
        liveMarkup->insert(node);
    }
    return node;
}

// "==text==": two equals signs, one or more characters that are not one, two
// more; shown highlighted, without the inner text's outer blanks.
cmark_node* matchHighlight(cmark_syntax_extension* extension, cmark_parser*, cmark_node*,
                           unsigned char character, cmark_inline_parser* parser)
{
    if (character != '=') {
        return nullptr;
    }
    const cmark_chunk* chunk = cmark_inline_parser_get_chunk(parser);
    const int at = cmark_inline_parser_get_offset(parser);
    // Returning null without moving the offset leaves the sign to be handled as ordinary text.
    if (at + 1 >= chunk->len || chunk->data[at + 1] != '=') {
        return nullptr;
    }
    const int start = at + 2;
    int end = start;
    while (end < chunk->len && chunk->data[end] != '=') {
        ++end;
    }
    // The scan stops at the first equals sign, so "==a=b==" fails here, as "a" is followed by a
    // single one; "====" fails for having nothing inside.
    if (end == start || end + 1 >= chunk->len || chunk->data[end + 1] != '=') {
        return nullptr;
    }
    // The inner text is taken literally: Markdown within a highlight is not parsed.
    const QByteArray inner =
        QByteArray(reinterpret_cast<const char*>(chunk->data) + start, end - start).trimmed();
    // Continues after the closing signs: for "==hi==" at 0, start is 2, end is 4 and the new
    // offset 6.
    cmark_inline_parser_set_offset(parser, end + 2);
    return newMarkup(extension, {"<mark>" + escaped(inner) + "</mark>", escaped(inner)});
}

// The extension of our own rules, made once for the process.
cmark_syntax_extension* hourbloomExtension()
{
    // Initialising a local static is thread-safe, so the node types are registered once even if
    // threads meet here.
    static cmark_syntax_extension* extension = [] {
        // attach looks the standard extensions up by name, which works once they are registered.
        cmark_gfm_core_extensions_ensure_registered();
        cmark_syntax_extension* made = cmark_syntax_extension_new("hourbloom");
        // The argument says whether the type is inline: 1 for marks within text, 0 for blocks.
        markupType = cmark_syntax_extension_add_node(1);
        blockMarkupType = cmark_syntax_extension_add_node(0);
        cmark_syntax_extension_set_get_type_string_func(made, markupTypeString);
        cmark_syntax_extension_set_html_render_func(made, renderMarkup);
        cmark_syntax_extension_set_match_inline_func(made, matchHighlight);
        // The inline parser offers a character to matchHighlight if it is listed as special;
        // otherwise "=" would pass as plain text. The list stores the character's value in the
        // pointer itself.
        cmark_llist* special = cmark_llist_append(cmark_get_default_mem_allocator(), nullptr,
                                                  reinterpret_cast<void*>(uintptr_t('=')));
        cmark_syntax_extension_set_special_inline_chars(made, special);
        return made;
    }();
    return extension;
}

} // namespace

cmark_node* bounds::htmlBlock(const QByteArray& html)
{
    // The plain form is empty, so this block writes nothing where plain text is wanted. During a
    // rendering the extension already exists, so the type is set whichever argument is evaluated
    // first.
    return newMarkup(hourbloomExtension(), {html, {}}, blockMarkupType);
}

namespace {

struct ParserFree
{
    void operator()(cmark_parser* parser) const { cmark_parser_free(parser); }
};
struct NodeFree
{
    void operator()(cmark_node* node) const { cmark_node_free(node); }
};
struct IterFree
{
    void operator()(cmark_iter* iter) const { cmark_iter_free(iter); }
};

// An unknown name is skipped silently, and its syntax then stays ordinary text.
void attach(cmark_parser* parser, const char* name)
{
    if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name)) {
        cmark_parser_attach_syntax_extension(parser, extension);
    }
}

// The text of raw HTML, as lines of text with breaks between them.
void appendLines(cmark_node* parent, QByteArrayView literal)
{
    // Trimming first avoids empty lines at either end, such as the one after a block's final
    // newline.
    const QList<QByteArray> lines = literal.toByteArray().trimmed().split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            cmark_node_append_child(parent, cmark_node_new(CMARK_NODE_LINEBREAK));
        }
        cmark_node* text = cmark_node_new(CMARK_NODE_TEXT);
        cmark_node_set_literal(text, lines[i].constData());
        cmark_node_append_child(parent, text);
    }
}

// Raw HTML becomes text; task items get boxes that can be clicked.
void rewrite(cmark_node* root, cmark_syntax_extension* extension)
{
    // Nodes are collected first and changed after the iterator is gone, since replacing them
    // during the walk would pull the tree from under it. The walk also puts the tasks in document
    // order, which their numbers rely on.
    QList<cmark_node*> html;
    QList<cmark_node*> tasks;
    {
        std::unique_ptr<cmark_iter, IterFree> iter(cmark_iter_new(root));
        for (cmark_event_type event; (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;) {
            if (event != CMARK_EVENT_ENTER) {
                continue;
            }
            cmark_node* node = cmark_iter_get_node(iter.get());
            const cmark_node_type type = cmark_node_get_type(node);
            if (type == CMARK_NODE_HTML_INLINE || type == CMARK_NODE_HTML_BLOCK) {
                html.append(node);
            } else if (type == CMARK_NODE_ITEM &&
                       std::strcmp(cmark_node_get_type_string(node), "tasklist") == 0) {
                tasks.append(node);
            }
        }
    }
    for (cmark_node* node : std::as_const(html)) {
        const QByteArray literal = cmark_node_get_literal(node);
        if (cmark_node_get_type(node) == CMARK_NODE_HTML_INLINE) {
            cmark_node* text = cmark_node_new(CMARK_NODE_TEXT);
            cmark_node_set_literal(text, literal.constData());
            // The renderer escapes text nodes, so the tag appears as it was typed.
            cmark_node_replace(node, text);
        } else {
            cmark_node* paragraph = cmark_node_new(CMARK_NODE_PARAGRAPH);
            appendLines(paragraph, literal);
            cmark_node_replace(node, paragraph);
        }
        // Replacing unlinks the old node but does not free it.
        cmark_node_free(node);
    }
    // Bullet lists whose every item is a task are drawn by our renderer.
    QSet<cmark_node*> taskLists;
    // Numbered lists are left out and so keep their numbers.
    for (cmark_node* item : std::as_const(tasks)) {
        cmark_node* list = cmark_node_parent(item);
        if (cmark_node_get_list_type(list) == CMARK_BULLET_LIST) {
            taskLists.insert(list);
        }
    }
    // Must come before the loop that takes the extension off the items, because the "tasklist"
    // name comes from it. A single ordinary item is enough to leave the whole list with its
    // bullets.
    for (cmark_node* list : std::as_const(taskLists)) {
        bool allTasks = true;
        for (cmark_node* item = cmark_node_first_child(list); item && allTasks;
             item = cmark_node_next(item)) {
            allTasks = std::strcmp(cmark_node_get_type_string(item), "tasklist") == 0;
        }
        if (allTasks) {
            cmark_node_set_syntax_extension(list, extension);
        }
    }
    // The link carries the item's place among the tasks, counted from 0 across all lists: an
    // unchecked third task gets hourbloom-task:2/unchecked.
    for (qsizetype n = 0; n < tasks.size(); ++n) {
        cmark_node* item = tasks[n];
        // Read before the extension is removed, as the checked state is reported for tasklist
        // items.
        const bool checked = cmark_gfm_extensions_get_tasklist_item_checked(item);
        // A plain item now; the box is ours.
        cmark_node_set_syntax_extension(item, nullptr);
        const QByteArray box = "<a href=\"hourbloom-task:" + QByteArray::number(n) +
                               (checked ? "/checked" : "/unchecked") +
                               "\"><img src=\"hourbloom-box:" +
                               (checked ? QByteArray("checked") : QByteArray("unchecked")) +
                               "\" width=\"16\" height=\"16\" /></a>&nbsp;";
        cmark_node* mark = newMarkup(extension, {box, checked ? "[x] " : "[ ] "});
        cmark_node* first = cmark_node_first_child(item);
        // Placed inside the first paragraph, the box shares a line with the text. An item that is
        // empty or starts with another block gets a paragraph of its own for it.
        if (first && cmark_node_get_type(first) == CMARK_NODE_PARAGRAPH) {
            cmark_node_prepend_child(first, mark);
        } else {
            cmark_node* paragraph = cmark_node_new(CMARK_NODE_PARAGRAPH);
            cmark_node_append_child(paragraph, mark);
            cmark_node_prepend_child(item, paragraph);
        }
    }
}

} // namespace

QStringList toHtmlPieces(const QString& source)
{
    // The extensions are registered once; parsers are cheap and made per call.
    static std::once_flag ready;
    std::call_once(ready, [] { hourbloomExtension(); });
    // Hard breaks show each line end of the source as a break. Raw HTML is not enabled, so cmark
    // would leave it out; rewrite has made it text by then.
    const int options = CMARK_OPT_HARDBREAKS | CMARK_OPT_VALIDATE_UTF8;
    QSet<cmark_node*> live;
    liveMarkup = &live;
    // Declared before the parser and the tree, so it is destroyed after them and finds just the
    // nodes they did not free.
    const auto strays = qScopeGuard([&live] {
        // After the tree and the parser are gone.
        for (cmark_node* node : QSet<cmark_node*>(live)) {
            // Each free removes the node from `live` through freeMarkup, hence the loop over a
            // copy.
            cmark_node_free(node);
        }
        liveMarkup = nullptr;
    });
    std::unique_ptr<cmark_parser, ParserFree> parser(cmark_parser_new(options));
    for (const char* name : {"table", "tasklist", "strikethrough", "autolink"}) {
        attach(parser.get(), name);
    }
    cmark_parser_attach_syntax_extension(parser.get(), hourbloomExtension());
    const QByteArray utf8 = source.toUtf8();
    cmark_parser_feed(parser.get(), utf8.constData(), size_t(utf8.size()));
    std::unique_ptr<cmark_node, NodeFree> root(cmark_parser_finish(parser.get()));
    bounds::flatten(root.get(), utf8);
    rewrite(root.get(), hourbloomExtension());
    // The extension list belongs to the parser, which must therefore live until the pieces are
    // rendered.
    const bounds::Renderer render{options, cmark_parser_get_syntax_extensions(parser.get())};
    bounds::split(root.get(), render);
    return bounds::pieces(root.get(), render);
}

QString toHtml(const QString& source)
{
    return toHtmlPieces(source).join(QString());
}

// The flag beside the pieces tells whether the source was cut.
Preview preview(const QString& source)
{
    if (source.size() <= limits::previewChars) {
        return {toHtmlPieces(source), false};
    }
    // Cuts at the last line end within the limit, so no line is shown in part. Without one, or
    // with one just at the very start, the cut falls at the limit itself.
    qsizetype end = source.lastIndexOf(u'\n', limits::previewChars);
    if (end <= 0) {
        end = limits::previewChars;
        // A high surrogate in last place would lose its other half, so the whole character is left
        // out.
        if (source[end - 1].isHighSurrogate()) {
            --end;
        }
    }
    return {toHtmlPieces(source.first(end)), true};
}

QString setTaskLine(const QString& source, qsizetype n, bool checked)
{
    // Leading blanks; digits, a full stop and blanks, or "-"; blanks; a box; a blank; the rest.
    static const QRegularExpression taskLine(
        QStringLiteral("^(\\s*)(\\d+\\.\\s+|-)\\s*\\[[ xX]\\]\\s+(.*)$"));
    // Only the chosen line is rebuilt, and its spacing is evened out: "-[ ]  buy" becomes "- [x]
    // buy".
    QStringList lines = source.split(u'\n');
    qsizetype seen = 0;
    for (QString& line : lines) {
        const QRegularExpressionMatch match = taskLine.match(line);
        if (!match.hasMatch()) {
            continue;
        }
        // Matching lines are counted from 0, so n = 1 changes the second one.
        if (seen++ == n) {
            line = match.captured(1) + match.captured(2) + u' ' +
                   (checked ? QStringLiteral("[x]") : QStringLiteral("[ ]")) + u' ' +
                   match.captured(3);
            return lines.join(u'\n');
        }
    }
    // With fewer than n + 1 matching lines the source comes back unchanged.
    return source;
}

// Looks for the pieces in order, each from where the last one ended, so repeated text matches a
// later occurrence. In "one **two** three", the pieces "one" and "two" end at 3 and 9, and 9 is
// returned.
std::optional<qsizetype> caretAfter(const QString& source, const QStringList& pieces)
{
    qsizetype from = 0;
    bool any = false;
    for (const QString& piece : pieces) {
        const QString trimmed = piece.trimmed();
        if (trimmed.isEmpty()) {
            continue;
        }
        const qsizetype at = source.indexOf(trimmed, from);
        // One piece that cannot be found voids the whole result instead of giving a position part
        // of the way.
        if (at < 0) {
            return std::nullopt;
        }
        from = at + trimmed.size();
        any = true;
    }
    // With no pieces, or blank ones alone, there is no position, which differs from position 0.
    return any ? std::optional<qsizetype>(from) : std::nullopt;
}

} // namespace hourbloom::markdown
