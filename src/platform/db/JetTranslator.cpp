#include "JetTranslator.h"

#include "Collation.h"
#include "EngineErrors.h"
#include "JetLexer.h"
#include "JetPattern.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string_view>
#include <unordered_map>

// The translation works on a tree: tokens, with every parenthesised part as one group node. Each
// group is rewritten on its own (inner groups first), in passes that each walk a list once:
//   1. literals, DISTINCTROW, Jet function names, IIf -> CASE;
//   2. & chains -> jet_concat(...), with Jet's precedence (arithmetic binds tighter than &);
//   3. LIKE patterns -> SQLite LIKE, or jet_like(...) when SQLite's LIKE would answer differently;
//   4. statements: DELETE * FROM, UPDATE T SET T.x, TOP n, RIGHT JOIN, result column names.
// String literals and bracketed names are single tokens: no pass ever changes their content.
// The PostgreSQL writer shares the reading and the passes; where the engines differ, a pass asks
// which dialect it writes, and the output spells names and parameters the server's way.

namespace db {

namespace {

using jet::Kw;
using jet::TokenKind;

const QString kSource = QStringLiteral("DAO.Database");
// Deeper nesting than this is refused rather than risking the stack.
constexpr int kMaxDepth = 200;

struct Node {
    TokenKind kind = TokenKind::Op; // Open stands for a whole parenthesised group
    Kw kw = Kw::None;
    const char* function = nullptr;
    QString text;
    QString pre;
    std::vector<Node> kids; // group contents
    QString closePre;       // whitespace before the group's ")"
};
using List = std::vector<Node>;

[[noreturn]] void syntaxError(const QString& what) {
    throw engineError(kSyntaxError, what, kSource);
}

Node word(const char* text, Kw kw = Kw::None, const char* pre = " ") {
    Node n;
    n.kind = TokenKind::Word;
    n.kw = kw;
    n.text = QString::fromLatin1(text);
    n.pre = QString::fromLatin1(pre);
    return n;
}
Node op(const char* text) {
    Node n;
    n.kind = TokenKind::Op;
    n.text = QString::fromLatin1(text);
    return n;
}
Node group(List kids, QString pre = {}) {
    Node n;
    n.kind = TokenKind::Open;
    n.kids = std::move(kids);
    n.pre = std::move(pre);
    return n;
}

bool isGroup(const Node& n) {
    return n.kind == TokenKind::Open;
}
bool isKw(const Node& n, Kw kw) {
    return n.kind == TokenKind::Word && n.kw == kw;
}
bool isOp(const Node& n, char c) {
    return n.kind == TokenKind::Op && n.text.size() == 1 && n.text[0] == QLatin1Char(c);
}
bool isPlainName(const Node& n) {
    return (n.kind == TokenKind::Word && n.kw == Kw::None) || n.kind == TokenKind::Name;
}
void ensureSpace(Node& n) {
    if (n.pre.isEmpty())
        n.pre = QStringLiteral(" ");
}
void append(List& to, List&& from) {
    for (Node& n : from)
        to.push_back(std::move(n));
}
List slice(List& l, size_t b, size_t e) {
    List out;
    out.reserve(e - b);
    for (size_t i = b; i < e; ++i)
        out.push_back(std::move(l[i]));
    return out;
}

List buildTree(std::vector<jet::Token>&& tokens) {
    std::vector<List> lists(1);
    std::vector<Node> open;
    for (jet::Token& t : tokens) {
        if (t.kind == TokenKind::Open) {
            if (static_cast<int>(open.size()) >= kMaxDepth)
                syntaxError(QStringLiteral("la instrucción tiene demasiados niveles de paréntesis"));
            open.push_back(group({}, std::move(t.pre)));
            lists.emplace_back();
        } else if (t.kind == TokenKind::Close) {
            if (open.empty())
                syntaxError(QStringLiteral("sobra un paréntesis de cierre"));
            Node g = std::move(open.back());
            open.pop_back();
            g.kids = std::move(lists.back());
            g.closePre = std::move(t.pre);
            lists.pop_back();
            lists.back().push_back(std::move(g));
        } else {
            Node n;
            n.kind = t.kind;
            n.kw = t.kw;
            n.function = t.function;
            n.text = std::move(t.text);
            n.pre = std::move(t.pre);
            lists.back().push_back(std::move(n));
        }
    }
    if (!open.empty())
        syntaxError(QStringLiteral("falta un paréntesis de cierre"));
    return std::move(lists.front());
}

// Splits a list at its top-level commas (groups are single nodes, so every comma here is one).
std::vector<List> splitCommas(List&& l) {
    std::vector<List> parts(1);
    for (Node& n : l) {
        if (isOp(n, ','))
            parts.emplace_back();
        else
            parts.back().push_back(std::move(n));
    }
    return parts;
}

// ---- Pass 1: literals, function names, IIf ----

Node iifToCase(Node&& call, Node&& args) {
    std::vector<List> parts = splitCommas(std::move(args.kids));
    if (parts.size() != 3 || parts[0].empty() || parts[1].empty() || parts[2].empty())
        syntaxError(QStringLiteral("IIf necesita tres argumentos"));
    // CASE evaluates the condition as SQL; a Null or false condition takes the ELSE branch, as in Jet.
    List k;
    k.push_back(word("CASE", Kw::Case, ""));
    const std::pair<const char*, Kw> keywords[] = {
        {"WHEN", Kw::When}, {"THEN", Kw::Then}, {"ELSE", Kw::Else}};
    for (int i = 0; i < 3; ++i) {
        k.push_back(word(keywords[i].first, keywords[i].second));
        ensureSpace(parts[size_t(i)].front());
        append(k, std::move(parts[size_t(i)]));
    }
    k.push_back(word("END", Kw::End));
    return group(std::move(k), std::move(call.pre));
}

// IsNull(x) as "(x) IS NULL" and Nz(x, y) as COALESCE: the server's own forms, whatever the type.
bool rewriteServerCall(Node& n, Node& args, List& out) {
    const std::string_view f = n.function;
    if (f == "jet_isnull") {
        List k;
        k.push_back(group(std::move(args.kids)));
        k.push_back(word("IS", Kw::Is));
        k.push_back(word("NULL", Kw::Null));
        out.push_back(group(std::move(k), std::move(n.pre)));
        return true;
    }
    if (f == "jet_nz") {
        int commas = 0;
        for (const Node& a : args.kids)
            commas += isOp(a, ',') ? 1 : 0;
        if (commas != 1)
            return false;
        Node call = word("COALESCE", Kw::None, "");
        call.pre = std::move(n.pre);
        out.push_back(std::move(call));
        out.push_back(std::move(args));
        return true;
    }
    return false;
}

void rewriteWords(List& l, Dialect d) {
    List out;
    out.reserve(l.size());
    for (size_t i = 0; i < l.size(); ++i) {
        Node& n = l[i];
        const bool qualified = !out.empty() && isOp(out.back(), '.');
        const bool call = i + 1 < l.size() && isGroup(l[i + 1]);
        const bool qualifier = i + 1 < l.size() && isOp(l[i + 1], '.');
        if (n.kind == TokenKind::Word && !qualified) {
            if ((n.kw == Kw::True || n.kw == Kw::False) && !call && !qualifier) {
                // Yes/No columns hold 1 and 0 in the file, Booleans on the server.
                if (d == Dialect::Postgres)
                    n.text = n.kw == Kw::True ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                else
                    n.text = n.kw == Kw::True ? QStringLiteral("1") : QStringLiteral("0");
                n.kind = TokenKind::Number;
                n.kw = Kw::None;
            } else if (n.kw == Kw::DistinctRow) {
                n.text = QStringLiteral("DISTINCT");
                n.kw = Kw::Distinct;
            } else if (n.kw == Kw::IIf && call) {
                out.push_back(iifToCase(std::move(n), std::move(l[i + 1])));
                ++i;
                continue;
            } else if (n.function && call) {
                if (d == Dialect::Postgres && rewriteServerCall(n, l[i + 1], out)) {
                    ++i;
                    continue;
                }
                n.text = QString::fromLatin1(n.function);
                n.kw = Kw::None;
            }
        }
        out.push_back(std::move(n));
    }
    l = std::move(out);
}

// ---- Operand chains ----

// End of the operand that starts at p (p itself when none starts there): an optional sign, then
// a literal, a parameter, a group, or a (qualified) name with an optional argument list.
size_t atomEnd(const List& l, size_t p) {
    size_t q = p;
    while (q < l.size() && (isOp(l[q], '-') || isOp(l[q], '+')))
        ++q;
    if (q >= l.size())
        return p;
    const Node& n = l[q];
    switch (n.kind) {
    case TokenKind::Text:
    case TokenKind::Number:
    case TokenKind::Param:
    case TokenKind::Open:
        return q + 1;
    case TokenKind::Word:
        if (n.kw == Kw::Null)
            return q + 1;
        if (n.kw != Kw::None)
            return p;
        [[fallthrough]];
    case TokenKind::Name:
        ++q;
        while (q + 1 < l.size() && isOp(l[q], '.') &&
               (isPlainName(l[q + 1]) || isOp(l[q + 1], '*') || l[q + 1].kind == TokenKind::Word))
            q += 2;
        if (q < l.size() && isGroup(l[q]))
            ++q;
        return q;
    default:
        return p;
    }
}

bool isArithmetic(const Node& n) {
    if (n.kind == TokenKind::Word)
        return n.kw == Kw::Mod;
    if (n.kind != TokenKind::Op || n.text.size() != 1)
        return false;
    switch (n.text[0].unicode()) {
    case '+':
    case '-':
    case '*':
    case '/':
    case '\\':
    case '^':
    case '&':
        return true;
    default:
        return false;
    }
}

// End of the chain of operands joined by arithmetic operators and & that starts at p. In Jet these
// all bind tighter than comparisons, LIKE, Not, And and Or.
size_t chainEnd(const List& l, size_t p, bool* hasConcat = nullptr) {
    size_t q = atomEnd(l, p);
    if (q == p)
        return p;
    while (q < l.size() && isArithmetic(l[q])) {
        const size_t r = atomEnd(l, q + 1);
        if (r == q + 1)
            break;
        if (hasConcat && isOp(l[q], '&'))
            *hasConcat = true;
        q = r;
    }
    return q;
}

// ---- Pass 2: & ----

void rewriteConcat(List& l, Dialect d) {
    bool any = false;
    for (const Node& n : l)
        if (isOp(n, '&'))
            any = true;
    if (!any)
        return;
    List out;
    out.reserve(l.size());
    size_t i = 0;
    while (i < l.size()) {
        bool concat = false;
        const size_t e = chainEnd(l, i, &concat);
        if (e == i) {
            out.push_back(std::move(l[i++]));
            continue;
        }
        if (!concat) {
            while (i < e)
                out.push_back(std::move(l[i++]));
            continue;
        }
        // Jet's & treats Null as empty text and gives Null only when every operand is Null; numbers
        // and dates become text as the regional settings write them. jet_concat does all that.
        Node call = word("jet_concat", Kw::None, "");
        call.pre = std::move(l[i].pre);
        l[i].pre.clear();
        List args;
        List operand;
        // On the server each operand first becomes the text the file would have made of it.
        const auto flush = [&] {
            if (d == Dialect::Postgres) {
                Node text = word("jet_texto", Kw::None, "");
                if (!operand.empty()) {
                    text.pre = std::move(operand.front().pre);
                    operand.front().pre.clear();
                }
                args.push_back(std::move(text));
                args.push_back(group(std::move(operand)));
            } else {
                append(args, std::move(operand));
            }
            operand.clear();
        };
        for (; i < e; ++i) {
            if (isOp(l[i], '&')) {
                flush();
                args.push_back(op(","));
            } else {
                operand.push_back(std::move(l[i]));
            }
        }
        flush();
        out.push_back(std::move(call));
        out.push_back(group(std::move(args)));
    }
    l = std::move(out);
    for (const Node& n : l)
        if (isOp(n, '&'))
            syntaxError(QStringLiteral("falta un operando del operador &"));
}

// ---- Pass 3: LIKE ----

void rewriteLike(List& l, Dialect d) {
    bool any = false;
    for (const Node& n : l)
        if (isKw(n, Kw::Like))
            any = true;
    if (!any)
        return;

    // Where the operand chain that ends at each position starts.
    constexpr size_t kNone = static_cast<size_t>(-1);
    std::vector<size_t> startOf(l.size() + 1, kNone);
    for (size_t p = 0; p < l.size();) {
        const size_t e = chainEnd(l, p);
        if (e > p) {
            startOf[e] = p;
            p = e;
        } else {
            ++p;
        }
    }

    struct Replacement {
        size_t begin, end;
        List nodes;
    };
    std::vector<Replacement> reps;
    size_t done = 0; // nodes before this index already belong to a replacement
    for (size_t i = 0; i < l.size(); ++i) {
        if (!isKw(l[i], Kw::Like))
            continue;
        const size_t rightEnd = chainEnd(l, i + 1);
        if (rightEnd == i + 1)
            continue; // no pattern: leave it to the engine's own message
        const bool escapeGiven = rightEnd < l.size() && isKw(l[rightEnd], Kw::Escape);
        if (d == Dialect::Sqlite && rightEnd == i + 2 && l[i + 1].kind == TokenKind::Text && !escapeGiven &&
            i + 1 >= done) {
            QString sqlitePattern;
            bool escaped = false;
            if (jet::LikePattern(l[i + 1].text).toSqliteLike(sqlitePattern, escaped)) {
                l[i + 1].text = sqlitePattern;
                if (escaped) {
                    List nodes;
                    nodes.push_back(std::move(l[i + 1]));
                    nodes.push_back(word("ESCAPE", Kw::Escape));
                    Node backslash;
                    backslash.kind = TokenKind::Text;
                    backslash.text = QStringLiteral("\\");
                    backslash.pre = QStringLiteral(" ");
                    nodes.push_back(std::move(backslash));
                    reps.push_back({i + 1, i + 2, std::move(nodes)});
                    done = i + 2;
                }
                continue;
            }
        }
        if (escapeGiven)
            continue;
        // SQLite's LIKE would answer differently (# or [..] in the pattern, letters beyond ASCII,
        // or a pattern computed at run time): call the Jet matcher instead.
        const bool negated = i > 0 && isKw(l[i - 1], Kw::Not);
        const size_t leftEnd = negated ? i - 1 : i;
        const size_t leftStart = startOf[leftEnd];
        if (leftStart == kNone || leftStart < done)
            continue;
        List nodes;
        Node call = word("jet_like", Kw::None, "");
        call.pre = std::move(l[leftStart].pre);
        l[leftStart].pre.clear();
        if (negated) {
            nodes.push_back(word("NOT", Kw::Not, ""));
            nodes.back().pre = std::move(call.pre);
            call.pre = QStringLiteral(" ");
        }
        List args = slice(l, leftStart, leftEnd);
        args.push_back(op(","));
        List right = slice(l, i + 1, rightEnd);
        ensureSpace(right.front());
        append(args, std::move(right));
        nodes.push_back(std::move(call));
        nodes.push_back(group(std::move(args)));
        reps.push_back({leftStart, rightEnd, std::move(nodes)});
        done = rightEnd;
        i = rightEnd - 1;
    }
    if (reps.empty())
        return;
    List out;
    out.reserve(l.size() + reps.size() * 2);
    size_t i = 0;
    for (Replacement& r : reps) {
        while (i < r.begin)
            out.push_back(std::move(l[i++]));
        append(out, std::move(r.nodes));
        i = r.end;
    }
    while (i < l.size())
        out.push_back(std::move(l[i++]));
    l = std::move(out);
}

// ---- Pass 4: statements ----

bool startsJoin(const Node& n) {
    if (n.kind != TokenKind::Word)
        return false;
    switch (n.kw) {
    case Kw::Join:
    case Kw::Inner:
    case Kw::Left:
    case Kw::Right:
    case Kw::Full:
    case Kw::Cross:
        return true;
    default:
        return false;
    }
}

bool endsFromClause(const Node& n) {
    if (isOp(n, ';'))
        return true;
    if (n.kind != TokenKind::Word)
        return false;
    switch (n.kw) {
    case Kw::Where:
    case Kw::Group:
    case Kw::Order:
    case Kw::Having:
    case Kw::Union:
    case Kw::Limit:
    case Kw::Select:
        return true;
    default:
        return false;
    }
}

bool containsKw(const List& l, Kw kw) {
    for (const Node& n : l)
        if (isKw(n, kw))
            return true;
    return false;
}

// End of a table reference at p: a group or a qualified name, with an optional alias.
size_t termEnd(const List& l, size_t p, size_t end) {
    if (p >= end)
        return p;
    size_t q = p;
    if (isGroup(l[q])) {
        ++q;
    } else if (isPlainName(l[q])) {
        ++q;
        while (q + 1 < end && isOp(l[q], '.') && isPlainName(l[q + 1]))
            q += 2;
    } else {
        return p;
    }
    if (q < end && isKw(l[q], Kw::As)) {
        if (q + 1 < end && isPlainName(l[q + 1]))
            return q + 2;
        return p;
    }
    if (q < end && isPlainName(l[q]))
        ++q;
    return q;
}

// One chain of joins (no top-level commas). SQLite 3.15 has no RIGHT JOIN: "A RIGHT JOIN B ON c"
// becomes "B LEFT JOIN A ON c", with everything joined so far as A (parenthesised when it is
// more than one table). Returns false, leaving the chain alone, when it is not a join chain.
bool rewriteRightJoins(List& chain) {
    bool anyRight = false;
    for (const Node& n : chain)
        if (isKw(n, Kw::Right))
            anyRight = true;
    if (!anyRight)
        return true;

    const size_t end = chain.size();
    size_t p = termEnd(chain, 0, end);
    if (p == 0)
        return false;
    List acc = slice(chain, 0, p);
    bool single = true;
    while (p < end) {
        const size_t opStart = p;
        bool right = false;
        while (p < end && startsJoin(chain[p]) && !isKw(chain[p], Kw::Join)) {
            if (isKw(chain[p], Kw::Right))
                right = true;
            ++p;
        }
        if (p < end && isKw(chain[p], Kw::Outer))
            ++p;
        if (p >= end || !isKw(chain[p], Kw::Join))
            return false;
        const size_t opEnd = ++p;
        const size_t tEnd = termEnd(chain, p, end);
        if (tEnd == p || tEnd >= end || !isKw(chain[tEnd], Kw::On))
            return false;
        size_t condEnd = tEnd + 1;
        while (condEnd < end && !startsJoin(chain[condEnd]))
            ++condEnd;
        if (condEnd == tEnd + 1)
            return false;

        List term = slice(chain, opEnd, tEnd);
        List cond = slice(chain, tEnd, condEnd); // ON and the condition
        if (right) {
            List joined;
            term.front().pre = std::move(chain[opStart].pre);
            append(joined, std::move(term));
            joined.push_back(word("LEFT", Kw::Left));
            joined.push_back(word("JOIN", Kw::Join));
            if (single) {
                ensureSpace(acc.front());
                append(joined, std::move(acc));
            } else {
                acc.front().pre.clear();
                joined.push_back(group(std::move(acc), QStringLiteral(" ")));
            }
            append(joined, std::move(cond));
            acc = std::move(joined);
        } else {
            append(acc, slice(chain, opStart, opEnd));
            append(acc, std::move(term));
            append(acc, std::move(cond));
        }
        single = false;
        p = condEnd;
    }
    chain = std::move(acc);
    return true;
}

// Rewrites the RIGHT JOINs of a FROM clause (or of a parenthesised join) in place.
void rewriteJoinClause(List& clause) {
    bool anyRight = false;
    for (const Node& n : clause)
        if (isKw(n, Kw::Right))
            anyRight = true;
    if (!anyRight)
        return;
    // Commas bind loosest: each comma-separated part is a join chain of its own.
    std::vector<List> chains(1);
    std::vector<Node> commas;
    for (Node& n : clause) {
        if (isOp(n, ',')) {
            commas.push_back(std::move(n));
            chains.emplace_back();
        } else {
            chains.back().push_back(std::move(n));
        }
    }
    List out;
    for (size_t c = 0; c < chains.size(); ++c) {
        if (c > 0)
            out.push_back(std::move(commas[c - 1]));
        List original = chains[c];
        if (!rewriteRightJoins(chains[c]))
            chains[c] = std::move(original);
        append(out, std::move(chains[c]));
    }
    clause = std::move(out);
}

// SQLite names the result columns of a query whose FROM it flattens after the text ("T.COL")
// instead of after the column. That happens with a parenthesised join that is not the first
// table, and with a subquery in FROM. Such queries get explicit names for their plain columns.
bool fromMayBeFlattened(const List& l, size_t b, size_t e) {
    for (size_t p = b; p < e; ++p) {
        if (!isGroup(l[p]))
            continue;
        const bool term = p == b || isKw(l[p - 1], Kw::Join) || isOp(l[p - 1], ',');
        if (!term)
            continue;
        if (p != b || containsKw(l[p].kids, Kw::Select))
            return true;
        if (p + 1 < e && (isKw(l[p + 1], Kw::As) || isPlainName(l[p + 1])))
            return true;
        if (fromMayBeFlattened(l[p].kids, 0, l[p].kids.size()))
            return true;
    }
    return false;
}

void nameColumns(List& items) {
    std::vector<List> parts = splitCommas(std::move(items));
    List out;
    for (size_t i = 0; i < parts.size(); ++i) {
        List& item = parts[i];
        if (i > 0)
            out.push_back(op(","));
        const size_t n = item.size();
        bool qualified = n >= 3 && n % 2 == 1;
        for (size_t k = 0; qualified && k < n; ++k)
            qualified = k % 2 == 0 ? isPlainName(item[k]) : isOp(item[k], '.');
        if (qualified) {
            Node alias;
            alias.kind = TokenKind::Name;
            alias.text = item.back().text;
            alias.pre = QStringLiteral(" ");
            item.push_back(word("AS", Kw::As));
            item.push_back(std::move(alias));
        }
        append(out, std::move(item));
    }
    items = std::move(out);
}

// One SELECT starting at l[i]; appends its translation to `out` and returns where it ended.
// `inUnion`: a UNION came before it in the same statement.
size_t rewriteSelect(List& l, size_t i, List& out, bool inUnion, Dialect d) {
    out.push_back(std::move(l[i++]));
    QString limit;
    while (i < l.size()) {
        if (isKw(l[i], Kw::Distinct) || isKw(l[i], Kw::All)) {
            out.push_back(std::move(l[i++]));
        } else if (isKw(l[i], Kw::Top)) {
            if (i + 1 >= l.size() || l[i + 1].kind != TokenKind::Number)
                syntaxError(QStringLiteral("TOP necesita un número de filas"));
            if (i + 2 < l.size() && isKw(l[i + 2], Kw::Percent))
                syntaxError(QStringLiteral("TOP … PERCENT no está admitido"));
            limit = l[i + 1].text;
            i += 2;
        } else {
            break;
        }
    }
    size_t from = i;
    while (from < l.size() && !isKw(l[from], Kw::From) && !endsFromClause(l[from]))
        ++from;
    const bool hasFrom = from < l.size() && isKw(l[from], Kw::From);
    size_t clauseEnd = hasFrom ? from + 1 : from;
    while (clauseEnd < l.size() && !endsFromClause(l[clauseEnd]))
        ++clauseEnd;

    List columns = slice(l, i, from);
    if (hasFrom) {
        List clause = slice(l, from + 1, clauseEnd);
        rewriteJoinClause(clause);
        if (d == Dialect::Sqlite && fromMayBeFlattened(clause, 0, clause.size()))
            nameColumns(columns);
        append(out, std::move(columns));
        out.push_back(std::move(l[from]));
        append(out, std::move(clause));
    } else {
        append(out, std::move(columns));
    }
    i = clauseEnd;
    if (!limit.isEmpty()) {
        // A LIMIT would cut the whole union, not this part of it.
        bool unionAfter = false;
        for (size_t k = i; k < l.size() && !isOp(l[k], ';') && !isKw(l[k], Kw::Select) && !unionAfter; ++k)
            unionAfter = isKw(l[k], Kw::Union);
        if (inUnion || unionAfter)
            syntaxError(QStringLiteral("TOP no está admitido en una consulta de unión"));
        // LIMIT closes the SELECT, after WHERE, GROUP BY and ORDER BY.
        while (i < l.size() && !isKw(l[i], Kw::Union) && !isKw(l[i], Kw::Select) && !isOp(l[i], ';'))
            out.push_back(std::move(l[i++]));
        out.push_back(word("LIMIT", Kw::Limit));
        Node n;
        n.kind = TokenKind::Number;
        n.text = limit;
        n.pre = QStringLiteral(" ");
        out.push_back(std::move(n));
    }
    return i;
}

// "DELETE * FROM T" and "DELETE T.* FROM T": SQLite only knows "DELETE FROM T".
size_t skipDeleteTarget(const List& l, size_t i) {
    size_t q = i;
    if (q < l.size() && isKw(l[q], Kw::Distinct))
        ++q;
    if (q < l.size() && isOp(l[q], '*')) {
        ++q;
    } else {
        while (q + 1 < l.size() && isPlainName(l[q]) && isOp(l[q + 1], '.'))
            q += 2;
        if (q == i || q >= l.size() || !isOp(l[q], '*'))
            return i;
        ++q;
    }
    return q < l.size() && isKw(l[q], Kw::From) ? q : i;
}

void rewriteStatements(List& l, Dialect d) {
    bool statement = false, join = false;
    for (const Node& n : l) {
        if (isKw(n, Kw::Select) || isKw(n, Kw::Delete) || isKw(n, Kw::Update))
            statement = true;
        if (isKw(n, Kw::Join))
            join = true;
    }
    if (!statement) {
        if (join)
            rewriteJoinClause(l); // a parenthesised join: "(A RIGHT JOIN B ON ...)"
        return;
    }
    List out;
    out.reserve(l.size());
    bool inSet = false, itemStart = false, inUnion = false;
    size_t i = 0;
    while (i < l.size()) {
        Node& n = l[i];
        if (isKw(n, Kw::Select)) {
            inSet = false;
            i = rewriteSelect(l, i, out, inUnion, d);
            continue;
        }
        if (isKw(n, Kw::Union))
            inUnion = true;
        if (isOp(n, ';'))
            inUnion = false;
        if (isKw(n, Kw::Delete)) {
            const size_t from = skipDeleteTarget(l, i + 1);
            out.push_back(std::move(n));
            i = from > i + 1 ? from : i + 1;
            continue;
        }
        if (isKw(n, Kw::Set)) {
            inSet = itemStart = true;
            out.push_back(std::move(n));
            ++i;
            continue;
        }
        if (inSet) {
            if (isKw(n, Kw::Where) || isOp(n, ';'))
                inSet = false;
            if (itemStart && isPlainName(n)) {
                // SQLite takes no table name before the column being set.
                size_t q = i;
                while (q + 2 < l.size() && isOp(l[q + 1], '.') && isPlainName(l[q + 2]))
                    q += 2;
                if (q > i && q + 1 < l.size() && isOp(l[q + 1], '=')) {
                    l[q].pre = std::move(n.pre);
                    i = q;
                }
            }
            itemStart = isOp(l[i], ',');
        }
        out.push_back(std::move(l[i++]));
    }
    l = std::move(out);
}

// ---- Pass 5: ORDER BY sorts text in Spanish alphabetical order ----

bool endsOrderBy(const Node& n) {
    return isOp(n, ';') || isKw(n, Kw::Union) || isKw(n, Kw::Limit) || isKw(n, Kw::Select);
}

// Every ORDER BY term gets the Spanish collation, also when it is an expression or an alias that
// carries no collation of its own (numbers are not affected by it).
void rewriteOrderBy(List& l, Dialect d) {
    bool any = false;
    for (size_t i = 0; i + 1 < l.size() && !any; ++i)
        any = isKw(l[i], Kw::Order) && isKw(l[i + 1], Kw::By);
    if (!any)
        return;
    List out;
    out.reserve(l.size() + 4);
    size_t i = 0;
    bool compound = false;
    while (i < l.size()) {
        const bool orderBy = i + 1 < l.size() && isKw(l[i], Kw::Order) && isKw(l[i + 1], Kw::By);
        if (isKw(l[i], Kw::Union))
            compound = true;
        else if (isOp(l[i], ';'))
            compound = false;
        out.push_back(std::move(l[i++]));
        // A union's ORDER BY names its result columns, which SQLite matches only when bare; they
        // sort by the collation of the first SELECT's columns.
        if (!orderBy || (compound && d == Dialect::Sqlite))
            continue;
        out.push_back(std::move(l[i++]));
        for (;;) {
            const size_t start = i;
            bool collated = false;
            while (i < l.size() && !isOp(l[i], ',') && !endsOrderBy(l[i])) {
                collated = collated || (l[i].kind == TokenKind::Word &&
                                        l[i].text.compare(QLatin1String("COLLATE"), Qt::CaseInsensitive) == 0);
                ++i;
            }
            size_t insertAt = i;
            if (insertAt > start && (isKw(l[insertAt - 1], Kw::Asc) || isKw(l[insertAt - 1], Kw::Desc)))
                --insertAt;
            const bool descending = insertAt < i && isKw(l[insertAt], Kw::Desc);
            for (size_t k = start; k < insertAt; ++k)
                out.push_back(std::move(l[k]));
            if (insertAt > start && !collated && d == Dialect::Sqlite) {
                out.push_back(word("COLLATE"));
                out.push_back(word(kSpanishCollation));
            }
            for (size_t k = insertAt; k < i; ++k)
                out.push_back(std::move(l[k]));
            // The server sorts text in Spanish through its collations; Null goes where the file
            // puts it, before every value.
            if (i > start && d == Dialect::Postgres) {
                out.push_back(word("NULLS"));
                out.push_back(word(descending ? "LAST" : "FIRST"));
            }
            if (i < l.size() && isOp(l[i], ',')) {
                out.push_back(std::move(l[i++]));
                continue;
            }
            break;
        }
    }
    l = std::move(out);
}

void translateList(List& l, Dialect d) {
    for (Node& n : l)
        if (isGroup(n))
            translateList(n.kids, d);
    rewriteWords(l, d);
    rewriteConcat(l, d);
    rewriteLike(l, d);
    rewriteOrderBy(l, d);
    rewriteStatements(l, d);
}

// ---- Output ----

bool identChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '$' || u >= 0x80;
}

void put(QString& out, const QString& pre, const QString& piece) {
    out += pre;
    if (pre.isEmpty() && !out.isEmpty() && !piece.isEmpty()) {
        // Never let two tokens run together into another one (a name, a comment, a quote pair).
        const QChar a = out.back(), b = piece.front();
        const bool merge = (identChar(a) && identChar(b)) ||
                           (a == QLatin1Char('-') && b == QLatin1Char('-')) ||
                           (a == QLatin1Char('/') && b == QLatin1Char('*')) ||
                           (a == QLatin1Char('*') && b == QLatin1Char('/')) ||
                           (a == QLatin1Char('\'') && b == QLatin1Char('\''));
        if (merge)
            out += QLatin1Char(' ');
    }
    out += piece;
}

QString quoted(const QString& s, QChar q) {
    QString body = s;
    body.replace(q, QString(2, q));
    return q + body + q;
}

// A parenthesised group, its contents written by `inner`.
template <class Inner> void putGroup(QString& out, const Node& n, Inner&& inner) {
    put(out, n.pre, QStringLiteral("("));
    inner(n.kids, out);
    out += n.closePre;
    out += QLatin1Char(')');
}

void render(const List& l, QString& out) {
    for (const Node& n : l) {
        switch (n.kind) {
        case TokenKind::Open:
            putGroup(out, n, render);
            break;
        // SQLite reads [name] as Jet does. Not "name": SQLite takes an unknown "name" for a
        // string literal, which would turn a misspelt column into a constant instead of an error.
        case TokenKind::Name:
            put(out, n.pre, QLatin1Char('[') + n.text + QLatin1Char(']'));
            break;
        case TokenKind::Text:
            put(out, n.pre, quoted(n.text, QLatin1Char('\'')));
            break;
        default:
            put(out, n.pre, n.text);
            break;
        }
    }
}

// ---- Output for the server ----

// The server schema spells every name in capitals, quoted, so names stay blind to case as in Jet.
// An alias keeps its spelling (it names a field of the recordset); ORDER BY finds it by that.
class ServerWriter {
public:
    explicit ServerWriter(const List& tree) { collectAliases(tree); }

    // `values`: the list is a row of INSERT ... VALUES.
    void render(const List& l, QString& out, bool values = false) {
        bool orderBy = false;
        for (size_t i = 0; i < l.size(); ++i) {
            const Node& n = l[i];
            if (isKw(n, Kw::By) && i > 0 && isKw(l[i - 1], Kw::Order))
                orderBy = true;
            else if (isKw(n, Kw::Union) || isKw(n, Kw::Limit) || isKw(n, Kw::Select) || isOp(n, ';'))
                orderBy = false;
            const bool afterAs = i > 0 && isKw(l[i - 1], Kw::As);
            const bool qualified = (i > 0 && isOp(l[i - 1], '.')) || (i + 1 < l.size() && isOp(l[i + 1], '.'));
            switch (n.kind) {
            case TokenKind::Open:
                putGroup(out, n, [this, row = i > 0 && isKw(l[i - 1], Kw::Values)](const List& kids, QString& o) {
                    render(kids, o, row);
                });
                break;
            case TokenKind::Name:
                put(out, n.pre, name(n.text, afterAs, orderBy && !qualified, qualifier(l, i)));
                break;
            case TokenKind::Word:
                // A word before "(" calls a function, except the table of INSERT INTO T (columns).
                if (n.kw != Kw::None || passThrough(n.text) ||
                    (i + 1 < l.size() && isGroup(l[i + 1]) && !(i > 0 && isKw(l[i - 1], Kw::Into))))
                    put(out, n.pre, n.text);
                else if (!qualified && n.text.compare(QLatin1String("_rowid_"), Qt::CaseInsensitive) == 0)
                    put(out, n.pre, QStringLiteral("ctid"));
                else
                    put(out, n.pre, name(n.text, afterAs, orderBy && !qualified, qualifier(l, i)));
                break;
            case TokenKind::Text:
                put(out, n.pre, quoted(n.text, QLatin1Char('\'')));
                break;
            case TokenKind::Param:
                put(out, n.pre, parameter(n.text));
                break;
            case TokenKind::Number:
                // 0 and 1 stored into, or compared with, a column: also a Yes/No column on the
                // server, which takes them only as untyped literals.
                if ((n.text == QLatin1String("0") || n.text == QLatin1String("1")) &&
                    !(i > 0 && (isOp(l[i - 1], '-') || isOp(l[i - 1], '+'))) &&
                    (values || (i > 0 && (isOp(l[i - 1], '=') || (l[i - 1].kind == TokenKind::Op &&
                                                                   l[i - 1].text == QLatin1String("<>"))))))
                    put(out, n.pre, QLatin1Char('\'') + n.text + QLatin1Char('\''));
                else
                    put(out, n.pre, n.text);
                break;
            default:
                put(out, n.pre, n.text);
                break;
            }
        }
    }

private:
    // A table's name or alias before ".column".
    static bool qualifier(const List& l, size_t i) {
        return i + 1 < l.size() && isOp(l[i + 1], '.') && !(i > 0 && isOp(l[i - 1], '.'));
    }

    static bool passThrough(const QString& w) {
        static const char* const words[] = {"COLLATE", "DEFAULT", "OFFSET", "CURRENT_DATE", "CURRENT_TIMESTAMP",
                                            "NULLS", "FIRST", "LAST"};
        for (const char* k : words)
            if (w.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    // Aliases in a FROM clause name tables (found before ".column"), the others result columns
    // (found in ORDER BY).
    void collectAliases(const List& l, bool inFrom = false) {
        for (size_t i = 0; i < l.size(); ++i) {
            const Node& n = l[i];
            if (isKw(n, Kw::From))
                inFrom = true;
            else if (isKw(n, Kw::Select) || isKw(n, Kw::Where) || isKw(n, Kw::Group) || isKw(n, Kw::Order) ||
                     isKw(n, Kw::Having) || isKw(n, Kw::Union) || isOp(n, ';'))
                inFrom = false;
            if (isGroup(n))
                collectAliases(n.kids, inFrom && !(n.kids.size() > 0 && isKw(n.kids.front(), Kw::Select)));
            else if (i > 0 && isKw(l[i - 1], Kw::As) && isPlainName(n))
                (inFrom ? tables_ : columns_).emplace(n.text.toUpper(), n.text);
        }
    }

    QString name(const QString& text, bool alias, bool column, bool table) const {
        QString spelt = text.toUpper();
        if (alias) {
            spelt = text;
        } else if (column || table) {
            const auto& known = table ? tables_ : columns_;
            const auto it = known.find(spelt);
            if (it != known.end())
                spelt = it->second;
        }
        return quoted(spelt, QLatin1Char('"'));
    }

    // ? is the next parameter, ?N the Nth, and a named one keeps the number of its first use.
    QString parameter(const QString& text) {
        int number = 0;
        if (text == QLatin1String("?")) {
            number = ++last_;
        } else if (text.startsWith(QLatin1Char('?'))) {
            number = text.mid(1).toInt();
            last_ = std::max(last_, number);
        } else {
            auto it = named_.find(text);
            if (it == named_.end())
                it = named_.emplace(text, ++last_).first;
            number = it->second;
        }
        return QLatin1Char('$') + QString::number(number);
    }

    std::map<QString, QString> tables_, columns_;
    std::map<QString, int> named_;
    int last_ = 0;
};

// ---- Cache ----

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
};
using Cache = std::unordered_map<std::u16string, std::string, KeyHash, std::equal_to<>>;

// Statements built with literal values make new texts all the time; the cache stops growing here.
constexpr size_t kCacheLimit = 20000;

std::mutex gCacheMutex;
Cache& cache(Dialect d) {
    static Cache file, server;
    return d == Dialect::Postgres ? server : file;
}

} // namespace

std::string JetTranslator::translateUncached(const QString& jetSql, Dialect dialect) {
    List tree = buildTree(jet::tokenize(jetSql));
    translateList(tree, dialect);
    QString out;
    out.reserve(jetSql.size() + jetSql.size() / 4);
    if (dialect == Dialect::Postgres)
        ServerWriter(tree).render(tree, out);
    else
        render(tree, out);
    return out.toStdString();
}

const std::string& JetTranslator::translate(const QString& jetSql, Dialect dialect) {
    const std::u16string_view key(reinterpret_cast<const char16_t*>(jetSql.utf16()),
                                  static_cast<size_t>(jetSql.size()));
    {
        std::lock_guard lock(gCacheMutex);
        const auto it = cache(dialect).find(key);
        if (it != cache(dialect).end())
            return it->second;
    }
    std::string sql = translateUncached(jetSql, dialect);
    std::lock_guard lock(gCacheMutex);
    Cache& c = cache(dialect);
    if (c.size() >= kCacheLimit) {
        thread_local std::string overflow;
        overflow = std::move(sql);
        return overflow;
    }
    return c.try_emplace(std::u16string(key), std::move(sql)).first->second;
}

size_t JetTranslator::cacheSize() {
    std::lock_guard lock(gCacheMutex);
    return cache(Dialect::Sqlite).size() + cache(Dialect::Postgres).size();
}

} // namespace db
