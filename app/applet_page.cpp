/*
 * Turns a document into the text of a web page and a data script that a separate player script
 * reads. The work centres on QyBuildAppletPage, which chooses the file names, settles the sounds,
 * draws the still picture and then walks objects, values and fields in one pass through a single
 * JsonWriter. Pictures become PNG data addresses inside the JSON, while sounds are only listed
 * with the names they should get. Nothing is written to disk here: the caller receives texts and a
 * sound list. A picture that cannot be made fails the whole build.
 */
#include "app/applet_page.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <set>

#include "document/animation_player.h"
#include "document/qly_doc.h"
#include "images/dib_surface.h"
#include "images/masked_sprite.h"
#include "interactivity/action_list.h"
#include "interactivity/general_action.h"
#include "interactivity/named_value.h"
#include "interactivity/value_action.h"
#include "objects/object_node.h"
#include "objects/text_field.h"
#include "platform/base/paths.h"
#include "platform/base/text_codec.h"
#include "platform/user/resources.h"
#include "resources/resource_ids.h"

// The script's length comes with it, so its text is taken by count and not up to a zero byte.
extern const char kQyPlayerScript[];
extern const std::size_t kQyPlayerScript_LENGTH;

namespace {

// JSON with the commas placed for us; every text goes through QyScriptString.
class JsonWriter {
public:
    // m_first says whether the next item goes without a comma. Opening a bracket sets it; closing
    // one clears it, because the closed group is now an item of the outer level.
    // Open('[').Int(1).Int(2).Close(']') gives [1,2]. Brackets are not checked for balance, so
    // each Open needs its own Close.
    JsonWriter& Open(char bracket) {
        Separate();
        m_text += bracket;
        m_first = true;
        return *this;
    }
    JsonWriter& Close(char bracket) {
        m_text += bracket;
        m_first = false;
        return *this;
    }
    // Sets m_first again after the colon so that the value gets no comma. The key is written
    // unescaped and must therefore be plain text.
    JsonWriter& Key(const char* key) {
        Separate();
        m_text += '"';
        m_text += key;
        m_text += "\":";
        m_first = true;
        return *this;
    }
    JsonWriter& Int(long long v) { return Raw(std::to_string(v)); }
    JsonWriter& Bool(bool v) { return Raw(v ? "true" : "false"); }
    // The shortest text that reads back as the same double; the three that JSON lacks as strings.
    JsonWriter& Double(double d) {
        if (std::isnan(d)) return Raw("\"NaN\"");
        if (std::isinf(d)) return Raw(d < 0 ? "\"-Infinity\"" : "\"Infinity\"");
        // The longest shortest form of a double has 24 characters, as in -1.7976931348623157e+308,
        // so 32 are enough and the result needs no check.
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, d);
        return Raw(std::string(buf, r.ptr));
    }
    JsonWriter& Text(const CString& s) { return Raw(QyScriptString(s)); }
    // Text that is safe as it is (base64 addresses of pictures).
    JsonWriter& PlainText(const std::string& s) { return Raw("\"" + s + "\""); }
    JsonWriter& Point(LONG x, LONG y) { return Open('[').Int(x).Int(y).Close(']'); }
    JsonWriter& Rect(const RECT& r) {
        return Open('[').Int(r.left).Int(r.top).Int(r.right).Int(r.bottom).Close(']');
    }
    const std::string& Result() const { return m_text; }

private:
    JsonWriter& Raw(const std::string& s) {
        Separate();
        m_text += s;
        return *this;
    }
    void Separate() {
        if (!m_first) m_text += ',';
        m_first = false;
    }
    std::string m_text;
    bool m_first = true;
};

// An empty result means that encoding failed; a real address is never empty, so callers test for
// that.
std::string PngAddress(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return {};
    return "data:image/png;base64," + bytes.toBase64().toStdString();
}

// The still objects over the background; with a transparent background the pixels that no object
// draws (those that stay black over black and white over white) are left out.
std::string StillPicture(CQlyDoc* doc, const RECT& applet, BOOL transparent) {
    const int width = applet.right, height = applet.bottom;
    // Draws the same objects over the given background into a fresh surface of 32 bits per pixel.
    // It is run up to three times, so the drawing must not depend on an earlier run.
    auto paint = [&](CDibSurface& surface, COLORREF background) {
        if (surface.Create(width, height, 32, TRUE) != 0) return false;
        CDC* dc = surface.GetDC(nullptr);
        if (!dc) return false;
        doc->PaintStillObjects(dc, applet, background);
        surface.ReleaseDC();
        // GDI may hold drawing calls back in a batch. The flush completes them before the pixels
        // are read directly.
        GdiFlush();
        return true;
    };
    CDibSurface frame, overBlack, overWhite;
    if (!paint(frame, doc->GetBackground())) return {};
    if (transparent && (!paint(overBlack, 0x000000) || !paint(overWhite, 0xFFFFFF))) return {};
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // A pixel that shows the background both times was not drawn. A black object pixel is
            // black over white too, and a white one is white over black, so both fail this test
            // and stay opaque.
            if (transparent && overBlack.GetPixel(x, y) == 0x000000 && overWhite.GetPixel(x, y) == 0xFFFFFF) {
                row[x] = qRgba(0, 0, 0, 0);
                continue;
            }
            const COLORREF c = frame.GetPixel(x, y);
            // The colour comes from the frame with the document's own background. A COLORREF and a
            // QRgb order their channels differently, so the value is taken apart and not copied.
            row[x] = qRgba(GetRValue(c), GetGValue(c), GetBValue(c), 255);
        }
    }
    return PngAddress(image);
}

// A cell as the player draws it: the image where the mask is set, nothing elsewhere.
std::string CellPicture(const CMaskedSprite& cell, int width, int height) {
    const CDibSurface* image = cell.GetImage();
    const CDibSurface* mask = cell.GetMask();
    if (!image || !mask) return {};
    QImage out(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const COLORREF c = image->GetPixel(x, y);
            // A mask pixel of 0 shows the image; any other value becomes fully transparent.
            row[x] = mask->GetPixel(x, y) == 0 ? qRgba(GetRValue(c), GetGValue(c), GetBValue(c), 255)
                                               : qRgba(0, 0, 0, 0);
        }
    }
    return PngAddress(out);
}

void WriteValue(JsonWriter& json, const CValue& v) {
    json.Open('{')
        .Key("kind")
        .Int(v.m_nKind)
        .Key("subtype")
        .Int(v.m_nSubtype)
        .Key("number")
        .Double(v.m_dNumber);
    json.Key("text").Text(v.m_strText);
    json.Key("fields").Open('[').Int(v.m_nField1).Int(v.m_nField2).Int(v.m_nField3).Close(']').Close('}');
}

void WriteList(JsonWriter& json, const CActionList* list) {
    json.Open('[');
    // Lists count from 1. A null list writes an empty array, so the reader always finds an array.
    for (int i = 1; list && i <= list->GetCount(); ++i) {
        const CAction* action = list->Get(i);
        json.Open('{').Key("type").Int(action->m_nType).Key("target").Int(action->m_nTarget);
        // Type and target are written for every action; the rest depends on its class. An action
        // of neither class gets just those two keys.
        if (auto* g = dynamic_cast<const CGeneralAction*>(action)) {
            json.Key("loops").Int(g->m_nLoops).Key("time").Int(g->m_nTime).Key("while").Int(g->m_nWhile);
            json.Key("text").Text(g->m_szText).Key("frame").Text(g->m_szTargetFrame);
        } else if (auto* v = dynamic_cast<const CValueAction*>(action)) {
            json.Key("firstId").Int(v->m_nFirstId).Key("secondId").Int(v->m_nSecondId);
            json.Key("first");
            WriteValue(json, v->m_valFirst);
            json.Key("second");
            WriteValue(json, v->m_valSecond);
        }
        json.Close('}');
    }
    json.Close(']');
}

BOOL WritePlayer(JsonWriter& json, const CAnimationPlayer& player) {
    // The right and bottom edges serve as width and height, which relies on a cell rectangle that
    // starts at 0,0.
    const int width = player.m_rcCell.right, height = player.m_rcCell.bottom;
    json.Open('{').Key("size").Point(width, height).Key("pos").Point(player.m_ptPos.x, player.m_ptPos.y);
    json.Key("offset").Point(player.m_ptOffset.x, player.m_ptOffset.y).Key("points").Open('[');
    for (int i = 0; i < player.m_nPoints; ++i)
        json.Point(player.m_pPoints[i].x, player.m_pPoints[i].y);
    json.Close(']').Key("flags").Int(player.m_nPathFlags).Key("cells").Int(player.m_nCells);
    json.Key("interval").Int(player.m_nInterval).Key("images").Open('[');
    const CMaskedSprite* cell = player.m_pFirstCell;
    // The count ends the loop, not a null link, so the chain must hold at least m_nCells cells.
    for (int i = 0; i < player.m_nCells; ++i, cell = cell->m_pNext) {
        const std::string picture = CellPicture(*cell, width, height);
        // Returns with the brackets still open. The JSON is then unusable, and the caller has to
        // discard it.
        if (picture.empty()) return FALSE;
        json.PlainText(picture);
    }
    json.Close(']').Close('}');
    return TRUE;
}

// Every list that Run mode may run: the applet's three and each object's three.
template <typename Visit> void ForEachList(CQlyDoc* doc, Visit visit) {
    visit(doc->GetStartList());
    visit(doc->GetEnterList());
    visit(doc->GetLeaveList());
    // The walk starts behind the head node, so the head itself is never visited. Lists are passed
    // on even when null, and the visitor has to cope with that.
    for (CObjectNode* node = doc->GetHead()->GetNext(); node; node = node->GetNext()) {
        if (!node->IsObject()) continue;
        visit(node->GetClickList());
        visit(node->GetEnterList());
        visit(node->GetLeaveList());
    }
}

// Names are compared in lower case, so that "Ding.wav" and "ding.wav" count as the same name, as
// they do on a file system that ignores case.
std::string Lower(CString text) {
    text.MakeLower();
    return text.str();
}

// The sound files that Play sound actions name and that exist, each under its own name in the folder. A
// sound that already lies there keeps its name, so that no copy of another one replaces it.
std::vector<QyAppletSound> SoundsOf(CQlyDoc* doc, const CString& folder, const std::set<std::string>& taken) {
    std::vector<CString> sources;
    ForEachList(doc, [&](const CActionList* list) {
        for (int i = 1; list && i <= list->GetCount(); ++i) {
            auto* play = dynamic_cast<const CGeneralAction*>(list->Get(i));
            if (!play || play->m_nType != ACT_PLAY_SOUND || play->m_szText.IsEmpty()) continue;
            std::error_code error;
            // The same text is taken once, however many actions name it. The error code keeps a
            // bad path from throwing; such a path just counts as no file.
            if (std::find(sources.begin(), sources.end(), play->m_szText) == sources.end() &&
                std::filesystem::is_regular_file(FileSystemPath(play->m_szText), error))
                sources.push_back(play->m_szText);
        }
    });
    std::set<std::string> used;
    for (const std::string& name : taken)
        used.insert(Lower(CString(name.c_str())));
    // Runs parallel to sources. An empty fileName marks a sound that still waits for its name
    // after the first pass.
    std::vector<QyAppletSound> sounds(sources.size());
    for (size_t i = 0; i < sources.size(); ++i) {
        const CString name = FileNameFromText(PathFileName(sources[i]));
        // This pass must come first: it reserves the names of sounds already lying in the folder
        // before any other sound can claim them. A sound from elsewhere, or one whose name is
        // taken, is left for the second pass.
        if (used.count(Lower(name)) || !QySameFile(sources[i], PathJoin(folder, name))) continue;
        used.insert(Lower(name));
        sounds[i] = QyAppletSound{sources[i], name};
    }
    for (size_t i = 0; i < sources.size(); ++i) {
        if (!sounds[i].fileName.IsEmpty()) continue;
        const CString name = FileNameFromText(PathFileName(sources[i]));
        // The test is for more than 0, so a name that begins with its only dot is all stem and has
        // no extension.
        const int dot = name.ReverseFind('.');
        const CString stem = dot > 0 ? name.Left(dot) : name, extension = dot > 0 ? name.Mid(dot) : CString();
        CString unique = name;
        // Numbering starts at 2: if ding.wav is used the sound becomes ding-2.wav, and if that is
        // used too, ding-3.wav.
        for (int n = 2; used.count(Lower(unique)); ++n)
            unique.Format("%s-%d%s", stem.GetString(), n, extension.GetString());
        used.insert(Lower(unique));
        sounds[i] = QyAppletSound{sources[i], unique};
    }
    return sounds;
}

// Markup text: the five characters of HTML as references, every character outside ASCII by its number.
std::string HtmlText(const CString& text) {
    std::string out;
    const QString unicode = ToQString(text);
    // Control characters also become numbers, so a tab is written as &#9; and the output holds
    // nothing but printable ASCII.
    for (const QChar c : unicode) {
        const char16_t u = c.unicode();
        if (u == '&')
            out += "&amp;";
        else if (u == '<')
            out += "&lt;";
        else if (u == '>')
            out += "&gt;";
        else if (u == '"')
            out += "&quot;";
        else if (u == '\'')
            out += "&#39;";
        else if (u < 0x20 || u > 0x7E)
            out += "&#" + std::to_string(unsigned(u)) + ";";
        else
            out += static_cast<char>(u);
    }
    return out;
}

// A file name as a relative address: every byte but letters, digits and "-._~" percent-encoded, in UTF-8.
std::string AddressOf(const CString& name) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The text is encoded before the bytes are tested, so one character may give several escapes:
    // a space becomes %20, and é becomes %C3%A9.
    for (const unsigned char c : Utf8From1252(name)) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

std::string QyScriptString(const CString& text) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const QChar c : ToQString(text)) {
        const char16_t u = c.unicode();
        // Quotes and the backslash would end or change the string, and the markup characters are
        // escaped so that the text cannot close a script element. With the rest outside printable
        // ASCII escaped too, the result reads the same in any ASCII-based encoding.
        if (u >= 0x20 && u <= 0x7E && u != '"' && u != '\\' && u != '<' && u != '>' && u != '&' &&
            u != '\'') {
            out += static_cast<char>(u);
            continue;
        }
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
            out += hex[(u >> shift) & 15];
    }
    return out + "\"";
}

bool QySameFile(const CString& a, const CString& b) {
    std::error_code error;
    // Compares the files themselves and not their paths, so two spellings of one file match. An
    // error, such as a file that does not exist, counts as different.
    return std::filesystem::equivalent(FileSystemPath(a), FileSystemPath(b), error);
}

std::string QyPlayerScript() {
    return std::string(kQyPlayerScript, kQyPlayerScript_LENGTH);
}

// On FALSE the output may already hold names and sounds, so the caller must not use any of it.
BOOL QyBuildAppletPage(CQlyDoc* doc, const CString& folder, const CString& title, const CString& stem,
                       QyAppletPage* out) {
    SIZE size;
    doc->GetAppletSize(&size);
    if (size.cx < 1 || size.cy < 1) return FALSE;
    const RECT applet{0, 0, size.cx, size.cy};
    out->pageName = stem + ".html";
    out->dataName = stem + ".applet.js";
    // The page's own three files are reserved, so a sound that bears one of their names gets a
    // number instead of replacing it.
    out->sounds = SoundsOf(doc, folder, {out->pageName.str(), out->dataName.str(), QY_PLAYER_FILE_NAME});

    JsonWriter json;
    json.Open('{').Key("width").Int(size.cx).Key("height").Int(size.cy);
    json.Key("transparent").Bool(doc->IsTransparent());
    CString running;
    QyLoadString(IDS_APPLET_RUNNING, running);
    json.Key("runningNote").Text(running);
    const std::string still = StillPicture(doc, applet, doc->IsTransparent());
    if (still.empty()) return FALSE;
    json.Key("still").PlainText(still);

    // The chain belongs to this function and is freed after the loop. The loop therefore notes a
    // failure in drawn and does not return from the middle.
    CAnimationPlayer* players = doc->BuildPlayerChain();
    BOOL drawn = TRUE;
    json.Key("objects").Open('[');
    for (CObjectNode* node = doc->GetHead()->GetNext(); node; node = node->GetNext()) {
        if (!node->IsObject()) continue;
        json.Open('{').Key("id").Int(node->GetId()).Key("rect").Rect(node->GetVisibleRect());
        json.Key("cells").Int(node->GetAnimatedCellCount());
        json.Key("click");
        WriteList(json, node->GetClickList());
        json.Key("enter");
        WriteList(json, node->GetEnterList());
        json.Key("leave");
        WriteList(json, node->GetLeaveList());
        json.Key("player");
        // An object without a player gets 0 in its place, so the key is always there. After one
        // failure the remaining players are skipped, since the JSON is discarded anyway.
        if (CAnimationPlayer* player = players ? players->Find(node->GetId()) : nullptr)
            drawn = drawn && WritePlayer(json, *player);
        else
            json.Int(0);
        json.Close('}');
    }
    json.Close(']');
    // Freed before the failure test, so that both outcomes release the players.
    CAnimationPlayer::FreeChain(players);
    if (!drawn) return FALSE;

    json.Key("values").Open('[');
    for (CNamedValue* v = doc->GetFirstValue(); v; v = v->GetNext()) {
        json.Open('{').Key("id").Int(v->m_nId).Key("name").Text(v->GetName()).Key("initial");
        WriteValue(json, v->m_valInitial);
        json.Close('}');
    }
    json.Close(']').Key("fields").Open('[');
    for (CObjectNode* node : doc->GetInputBoxFields()) {
        // The cast is unchecked: it relies on GetInputBoxFields returning only nodes whose graphic
        // is a text field.
        auto* field = static_cast<CTextField*>(node->GetGraphic());
        json.Open('{')
            .Key("value")
            .Int(field->GetValueId())
            .Key("rect")
            .Rect(node->GetVisibleRect())
            .Close('}');
    }
    json.Close(']');
    json.Key("start");
    WriteList(json, doc->GetStartList());
    json.Key("enter");
    WriteList(json, doc->GetEnterList());
    json.Key("leave");
    WriteList(json, doc->GetLeaveList());
    json.Key("sounds").Open('[');
    // The source is exactly the text that the Play sound action holds, so a reader can go from the
    // action's text to the file name.
    for (const QyAppletSound& s : out->sounds)
        json.Open('[').Text(s.source).Text(s.fileName).Close(']');
    json.Close(']').Close('}');
    // The JSON becomes the value of a global variable, which makes the data an ordinary script
    // that the page can load by address.
    out->data = "window.qyAppletData = " + json.Result() + ";\n";

    // The order in the body matters, because these scripts run in sequence as the page is read:
    // the element exists first, then the data, and the player last. The title is escaped as
    // markup, and the data file's name is percent-encoded as an address.
    out->page = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + HtmlText(title) +
                "</title>\n</head>\n<body>\n<div id=\"qy-applet\"></div>\n<script src=\"" +
                HtmlText(CString(AddressOf(out->dataName).c_str())) + "\"></script>\n<script src=\"" +
                QY_PLAYER_FILE_NAME + "\"></script>\n</body>\n</html>\n";
    return TRUE;
}
