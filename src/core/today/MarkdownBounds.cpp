#include "core/today/MarkdownBounds.h"

#include "core/today/Markdown.h"

#include <QList>
#include <QSet>
#include <cmark-gfm-core-extensions.h>
#include <cstring>
#include <memory>

namespace hourbloom::markdown::bounds {

namespace {

struct IterFree
{
    void operator()(cmark_iter* iter) const { cmark_iter_free(iter); }
};

bool isTable(cmark_node* node)
{
    return std::strcmp(cmark_node_get_type_string(node), "table") == 0;
}

QList<cmark_node*> childrenOf(cmark_node* node)
{
    QList<cmark_node*> children;
    for (cmark_node* child = cmark_node_first_child(node); child; child = cmark_node_next(child)) {
        children.append(child);
    }
    return children;
}

cmark_node* textNode(QByteArrayView text)
{
    cmark_node* node = cmark_node_new(CMARK_NODE_TEXT);
    cmark_node_set_literal(node, text.toByteArray().constData());
    return node;
}

// The parts replace `node`, which is freed.
void replaceWithParts(cmark_node* node, const QList<QByteArray>& parts)
{
    for (const QByteArray& part : parts) {
        cmark_node_insert_before(node, htmlBlock(part));
    }
    cmark_node_free(node);
}

// The rendered opening tag of a part takes margins that join it to its
// neighbours: none above unless first, none below unless last.
QByteArray joined(QByteArray html, qsizetype index, qsizetype count, QByteArrayView more = {})
{
    QByteArray style;
    if (index > 0) {
        style += "margin-top: 0px; ";
    }
    if (index + 1 < count) {
        style += "margin-bottom: 0px; ";
    }
    style += more;
    const qsizetype tagEnd = html.indexOf('>');
    if (style.isEmpty() || tagEnd < 0) {
        return html;
    }
    // A tag with a style of its own gets ours in front of it, in the same attribute.
    const qsizetype own = html.indexOf("style=\"");
    if (own >= 0 && own < tagEnd) {
        html.insert(own + 7, style.trimmed() + ' ');
        return html;
    }
    // "<p>", "<h2>", "<ul>", "<ol start=\"3\">", "<table>": the name ends at a blank or '>'.
    qsizetype nameEnd = html.indexOf(' ');
    if (nameEnd < 0 || nameEnd > tagEnd) {
        nameEnd = tagEnd;
    }
    html.insert(nameEnd, " style=\"" + style.trimmed() + '"');
    return html;
}

// The source's lines, without their line ends.
QList<QByteArrayView> linesOf(const QByteArray& utf8)
{
    QList<QByteArrayView> lines;
    qsizetype from = 0;
    while (from <= utf8.size()) {
        qsizetype end = utf8.indexOf('\n', from);
        if (end < 0) {
            end = utf8.size();
        }
        QByteArrayView line(utf8.constData() + from, end - from);
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        lines.append(line);
        from = end + 1;
    }
    return lines;
}

// Lines `first` to `last` (from 1) as a paragraph of text, the first from
// `column` (from 1); later lines lose as many columns when those hold only
// the markers and blanks of the blocks around.
cmark_node* sourceText(const QList<QByteArrayView>& lines, int first, int column, int last)
{
    cmark_node* paragraph = cmark_node_new(CMARK_NODE_PARAGRAPH);
    const qsizetype skip = std::max(0, column - 1);
    for (int l = std::max(first, 1); l <= last && l <= lines.size(); ++l) {
        QByteArrayView line = lines[l - 1];
        const qsizetype cut = std::min(skip, line.size());
        const bool markers = std::all_of(line.begin(), line.begin() + cut, [](char c) {
            return std::strchr(" \t>-*+.)0123456789", c) != nullptr;
        });
        if (l == first || markers) {
            line = line.sliced(cut);
        }
        if (l > first) {
            cmark_node_append_child(paragraph, cmark_node_new(CMARK_NODE_LINEBREAK));
        }
        cmark_node_append_child(paragraph, textNode(line));
    }
    return paragraph;
}

// The length of a block's text.
qsizetype textSize(cmark_node* node)
{
    qsizetype size = 0;
    std::unique_ptr<cmark_iter, IterFree> iter(cmark_iter_new(node));
    for (cmark_event_type event; (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;) {
        if (event == CMARK_EVENT_ENTER) {
            if (const char* literal = cmark_node_get_literal(cmark_iter_get_node(iter.get()))) {
                size += qsizetype(std::strlen(literal));
            }
        }
    }
    return size;
}

bool inTightList(cmark_node* paragraph)
{
    cmark_node* item = cmark_node_parent(paragraph);
    cmark_node* list = item ? cmark_node_parent(item) : nullptr;
    return list && cmark_node_get_type(list) == CMARK_NODE_LIST && cmark_node_get_list_tight(list);
}

bool isBreak(cmark_node* node)
{
    const cmark_node_type type = cmark_node_get_type(node);
    return type == CMARK_NODE_LINEBREAK || type == CMARK_NODE_SOFTBREAK;
}

// Where a long text may be cut: after the last blank within the limit, else
// at the limit, never inside a character.
qsizetype cutAt(QByteArrayView text)
{
    const qsizetype limit = limits::blockBytes;
    const qsizetype blank = text.first(limit).lastIndexOf(' ');
    if (blank >= limit / 2) {
        return blank + 1;
    }
    qsizetype at = limit;
    while (at > 1 && (uchar(text[at]) & 0xC0) == 0x80) {
        --at;
    }
    return at;
}

// A paragraph or heading as blocks of at most `limits::blockBytes` of text.
void splitBlock(cmark_node* block, const Renderer& render)
{
    // Texts longer than a block are cut into several, and may end a block
    // where they were cut.
    QSet<cmark_node*> cuttable;
    for (cmark_node* child : childrenOf(block)) {
        if (cmark_node_get_type(child) != CMARK_NODE_TEXT) {
            continue;
        }
        const QByteArray literal = cmark_node_get_literal(child);
        if (literal.size() <= limits::blockBytes) {
            continue;
        }
        QByteArrayView rest(literal);
        while (rest.size() > limits::blockBytes) {
            const qsizetype at = cutAt(rest);
            cmark_node* piece = textNode(rest.first(at));
            cmark_node_insert_before(child, piece);
            cuttable.insert(piece);
            rest = rest.sliced(at);
        }
        cmark_node_insert_before(child, textNode(rest));
        cmark_node_free(child);
    }
    // A block ends at the first line break, or cut, past half the limit.
    QList<QList<cmark_node*>> groups(1);
    QList<cmark_node*> seams; // the line breaks between blocks, not shown
    qsizetype size = 0;
    const qsizetype enough = limits::blockBytes / 2;
    for (cmark_node* child : childrenOf(block)) {
        if (size >= enough && isBreak(child)) {
            seams.append(child);
            groups.append(QList<cmark_node*>());
            size = 0;
            continue;
        }
        groups.last().append(child);
        size += textSize(child);
        if (size >= enough && cuttable.contains(child)) {
            groups.append(QList<cmark_node*>());
            size = 0;
        }
    }
    if (groups.last().isEmpty()) {
        groups.removeLast();
    }
    if (groups.size() < 2) {
        return;
    }
    QList<QByteArray> parts;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        cmark_node* part = cmark_node_new(cmark_node_get_type(block));
        if (cmark_node_get_type(block) == CMARK_NODE_HEADING) {
            cmark_node_set_heading_level(part, cmark_node_get_heading_level(block));
        }
        for (cmark_node* child : std::as_const(groups[i])) {
            cmark_node_append_child(part, child);
        }
        parts.append(joined(render.html(part), i, groups.size()));
        cmark_node_free(part);
    }
    for (cmark_node* seam : std::as_const(seams)) {
        cmark_node_free(seam);
    }
    replaceWithParts(block, parts);
}

// A table as tables of at most `limits::tableCells` cells, the header row on the first.
void splitTable(cmark_node* table, const Renderer& render)
{
    const int columns = std::max<int>(1, cmark_gfm_extensions_get_table_columns(table));
    const qsizetype perPart = std::max(1, limits::tableCells / columns);
    QList<cmark_node*> rows = childrenOf(table);
    cmark_node* header = nullptr;
    if (!rows.isEmpty() && cmark_gfm_extensions_get_table_row_is_header(rows.first())) {
        header = rows.takeFirst();
    }
    for (cmark_node* row : std::as_const(rows)) {
        cmark_node_unlink(row);
    }
    QList<QByteArray> parts;
    qsizetype from = 0;
    while (from < rows.size() || parts.isEmpty()) {
        const qsizetype take = std::max<qsizetype>(1, perPart - (header ? 1 : 0));
        const qsizetype end = std::min(rows.size(), from + take);
        for (qsizetype i = from; i < end; ++i) {
            cmark_node_append_child(table, rows[i]);
        }
        parts.append(render.html(table));
        for (qsizetype i = from; i < end; ++i) {
            cmark_node_free(rows[i]); // unlinks it
        }
        if (header) {
            cmark_node_free(header);
            header = nullptr;
        }
        from = end;
    }
    for (qsizetype i = 0; i < parts.size(); ++i) {
        parts[i] = joined(parts[i], i, parts.size());
    }
    replaceWithParts(table, parts);
}

// An ordered list's item shown with its number as text, for the lists that
// go on from another one (Qt numbers every list from 1).
void numberItem(cmark_node* item, int number, cmark_delim_type delim)
{
    const QByteArray text = QByteArray::number(number) + (delim == CMARK_PAREN_DELIM ? ") " : ". ");
    cmark_node* first = cmark_node_first_child(item);
    if (first && cmark_node_get_type(first) == CMARK_NODE_PARAGRAPH) {
        cmark_node_prepend_child(first, textNode(text));
        return;
    }
    cmark_node* paragraph = cmark_node_new(CMARK_NODE_PARAGRAPH);
    cmark_node_append_child(paragraph, textNode(text));
    cmark_node_prepend_child(item, paragraph);
}

// A list as lists of at most `limits::listItems` items.
void splitList(cmark_node* list, const Renderer& render)
{
    const QList<cmark_node*> items = childrenOf(list);
    const bool ordered = cmark_node_get_list_type(list) == CMARK_ORDERED_LIST;
    const int start = cmark_node_get_list_start(list);
    const cmark_delim_type delim = cmark_node_get_list_delim(list);
    const qsizetype count = (items.size() + limits::listItems - 1) / limits::listItems;
    QList<QByteArray> parts;
    for (qsizetype p = 0; p < count; ++p) {
        cmark_node* part = cmark_node_new(CMARK_NODE_LIST);
        // A list of task items keeps its own drawing in every part.
        cmark_node_set_syntax_extension(part, cmark_node_get_syntax_extension(list));
        cmark_node_set_list_type(part, cmark_node_get_list_type(list));
        cmark_node_set_list_delim(part, delim);
        cmark_node_set_list_tight(part, cmark_node_get_list_tight(list));
        cmark_node_set_list_start(part, start);
        const qsizetype from = p * limits::listItems;
        const qsizetype end = std::min(items.size(), from + limits::listItems);
        for (qsizetype i = from; i < end; ++i) {
            if (ordered && p > 0) {
                numberItem(items[i], start + int(i), delim);
            }
            cmark_node_append_child(part, items[i]);
        }
        parts.append(
            joined(render.html(part), p, count, ordered && p > 0 ? "list-style-type: none;" : ""));
        cmark_node_free(part);
    }
    replaceWithParts(list, parts);
}

// How long Qt takes over a piece of HTML, in bytes of plain text.
qsizetype weightOf(const QByteArray& html)
{
    const qsizetype cells = html.count("<td") + html.count("<th>") + html.count("<th ");
    return html.size() + html.count("<table") * limits::tableWeight + cells * limits::cellWeight +
           html.count("<li") * limits::itemWeight;
}

// A quote too heavy for one piece as quotes of the blocks that fit one, one
// after another; a heavy quote inside it is cut the same way, so quotes
// nested to the limit around a long text still come in pieces.
QList<QByteArray> quoteParts(cmark_node* quote, const Renderer& render)
{
    QList<QByteArray> inside;
    for (cmark_node* child : childrenOf(quote)) {
        const QByteArray html = render.html(child);
        if (cmark_node_get_type(child) == CMARK_NODE_BLOCK_QUOTE &&
            weightOf(html) > limits::pieceWeight) {
            inside += quoteParts(child, render);
        } else {
            inside.append(html);
        }
    }
    QList<QByteArray> parts;
    QByteArray part;
    qsizetype weight = 0;
    for (const QByteArray& html : std::as_const(inside)) {
        if (!part.isEmpty() && weight + weightOf(html) > limits::pieceWeight) {
            parts.append("<blockquote>\n" + part + "</blockquote>\n");
            part.clear();
            weight = 0;
        }
        part += html;
        weight += weightOf(html);
    }
    parts.append("<blockquote>\n" + part + "</blockquote>\n");
    return parts;
}

} // namespace

QByteArray Renderer::html(cmark_node* node) const
{
    // The renderer looks at a paragraph's parent: a part made here gets one.
    struct Holder
    {
        cmark_node* node;
        cmark_node* document = nullptr;
        ~Holder()
        {
            if (document) {
                cmark_node_unlink(node);
                cmark_node_free(document);
            }
        }
    } holder{node};
    if (!cmark_node_parent(node)) {
        holder.document = cmark_node_new(CMARK_NODE_DOCUMENT);
        cmark_node_append_child(holder.document, node);
    }
    char* rendered = cmark_render_html(node, options, extensions);
    QByteArray out(rendered);
    cmark_get_default_mem_allocator()->free(rendered);
    return out;
}

void flatten(cmark_node* root, const QByteArray& utf8)
{
    QList<cmark_node*> shown;
    {
        std::unique_ptr<cmark_iter, IterFree> iter(cmark_iter_new(root));
        int depth = 0;
        for (cmark_event_type event; (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;) {
            cmark_node* node = cmark_iter_get_node(iter.get());
            const cmark_node_type type = cmark_node_get_type(node);
            const bool nests = type == CMARK_NODE_LIST || type == CMARK_NODE_BLOCK_QUOTE;
            if (event == CMARK_EVENT_EXIT) {
                depth -= nests ? 1 : 0;
                continue;
            }
            const bool deep = nests && depth >= limits::nesting;
            const bool wide = isTable(node) &&
                              cmark_gfm_extensions_get_table_columns(node) > limits::tableColumns;
            if (deep || wide) {
                // Its inside is not visited, nor its end.
                shown.append(node);
                cmark_iter_reset(iter.get(), node, CMARK_EVENT_EXIT);
                continue;
            }
            depth += nests ? 1 : 0;
        }
    }
    if (shown.isEmpty()) {
        return;
    }
    const QList<QByteArrayView> lines = linesOf(utf8);
    for (cmark_node* node : std::as_const(shown)) {
        cmark_node* text =
            sourceText(lines, cmark_node_get_start_line(node), cmark_node_get_start_column(node),
                       cmark_node_get_end_line(node));
        cmark_node_replace(node, text);
        cmark_node_free(node);
        // A tight list shows its text without blocks; this text may need several.
        if (inTightList(text)) {
            cmark_node_set_list_tight(cmark_node_parent(cmark_node_parent(text)), 0);
        }
    }
}

void split(cmark_node* root, const Renderer& render)
{
    QList<cmark_node*> blocks;
    QList<cmark_node*> tables;
    QList<cmark_node*> lists;
    {
        std::unique_ptr<cmark_iter, IterFree> iter(cmark_iter_new(root));
        for (cmark_event_type event; (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;) {
            if (event != CMARK_EVENT_ENTER) {
                continue;
            }
            cmark_node* node = cmark_iter_get_node(iter.get());
            const cmark_node_type type = cmark_node_get_type(node);
            if (type == CMARK_NODE_PARAGRAPH || type == CMARK_NODE_HEADING) {
                // Blocks of a tight list are shown without tags: nothing to cut.
                if (!(type == CMARK_NODE_PARAGRAPH && inTightList(node)) &&
                    textSize(node) > limits::blockBytes) {
                    blocks.append(node);
                }
                cmark_iter_reset(iter.get(), node, CMARK_EVENT_EXIT);
            } else if (isTable(node)) {
                const qsizetype cells = childrenOf(node).size() *
                                        qsizetype(cmark_gfm_extensions_get_table_columns(node));
                if (cells > limits::tableCells) {
                    tables.append(node);
                }
                cmark_iter_reset(iter.get(), node, CMARK_EVENT_EXIT);
            } else if (type == CMARK_NODE_LIST && childrenOf(node).size() > limits::listItems) {
                lists.append(node);
            }
        }
    }
    // The insides first: a list's items are rendered with what they hold.
    for (cmark_node* block : std::as_const(blocks)) {
        splitBlock(block, render);
    }
    for (cmark_node* table : std::as_const(tables)) {
        splitTable(table, render);
    }
    for (auto it = lists.crbegin(); it != lists.crend(); ++it) {
        splitList(*it, render);
    }
}

QStringList pieces(cmark_node* root, const Renderer& render)
{
    QStringList out;
    QByteArray current;
    qsizetype weight = 0;
    const auto add = [&](const QByteArray& html) {
        const qsizetype w = weightOf(html);
        if (!current.isEmpty() && weight + w > limits::pieceWeight) {
            out.append(QString::fromUtf8(current));
            current.clear();
            weight = 0;
        }
        current += html;
        weight += w;
    };
    for (cmark_node* block : childrenOf(root)) {
        const QByteArray html = render.html(block);
        if (cmark_node_get_type(block) != CMARK_NODE_BLOCK_QUOTE ||
            weightOf(html) <= limits::pieceWeight) {
            add(html);
            continue;
        }
        for (const QByteArray& part : quoteParts(block, render)) {
            add(part);
        }
    }
    if (!current.isEmpty() || out.isEmpty()) {
        out.append(QString::fromUtf8(current));
    }
    return out;
}

} // namespace hourbloom::markdown::bounds
