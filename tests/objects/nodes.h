// Object-list fixtures: filled rectangle nodes and a document-like list between two end nodes.
#pragma once

#include <memory>
#include <vector>

#include "objects/group_node.h"
#include "objects/object_node.h"
#include "objects/sentinel_graphic.h"
#include "objects/shape_graphic.h"
#include "tests/objects/support.h"

// A rectangle of one solid colour (COLORREF), no outline.
inline CObjectNode* RectNode(int id, const RECT& r, COLORREF color = RGB(255, 0, 0)) {
    auto graphic = std::make_unique<CRectGraphic>(r);
    graphic->SetFillColor(color);
    auto* node = new CObjectNode;
    node->SetGraphic(std::move(graphic));
    node->SetId(id);
    node->SetDefaultName();
    return node;
}

inline std::vector<BYTE> StoredNode(CObjectNode& node) {
    std::vector<BYTE> bytes(size_t(node.GetStoredSize()));
    EXPECT_EQ(node.Store(bytes.data()), static_cast<int>(bytes.size()));
    return bytes;
}

// The record with the int32 at byte offset at replaced by value.
inline std::vector<BYTE> WithWord(std::vector<BYTE> bytes, size_t at, LONG value) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = BYTE(DWORD(value) >> (8 * i));
    return bytes;
}

// Head and tail end nodes; objects lie between them and are deleted with the list.
struct ObjectList {
    CObjectNode head, tail;
    ObjectList() {
        head.SetGraphic(std::make_unique<CSentinelGraphic>());
        tail.SetGraphic(std::make_unique<CSentinelGraphic>());
        head.SetNext(&tail);
        tail.SetPrev(&head);
    }
    ~ObjectList() {
        tail.Unlink();
        head.DeleteFollowing();
    }
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    // Appends in front-to-back order, just before the tail.
    CObjectNode* Add(CObjectNode* node) {
        node->InsertAfter(tail.GetPrev());
        return node;
    }
    std::vector<int> Ids() {
        std::vector<int> ids;
        for (CObjectNode* n = head.GetNext(); n != &tail; n = n->GetNext()) ids.push_back(n->GetId());
        return ids;
    }
    // The document's objects record body: the chain's records, backmost first.
    std::vector<BYTE> StoreAll() {
        std::vector<BYTE> bytes(size_t(head.GetChainStoredSize()));
        EXPECT_EQ(head.StoreChain(bytes.data()), static_cast<int>(bytes.size()));
        return bytes;
    }
    // Reads records one after another, each linked right after the head; false at the first bad one.
    bool LoadAll(const std::vector<BYTE>& bytes) {
        size_t at = 0;
        while (at < bytes.size()) {
            if (bytes.size() - at < 4) return false;
            const std::vector<BYTE> kind(bytes.begin() + long(at), bytes.begin() + long(at) + 4);
            std::unique_ptr<CObjectNode> node = CObjectNode::CreateByKind(Words(kind)[0]);
            if (!node) return false;
            const int used = node->Load(bytes.data() + at, static_cast<int>(bytes.size() - at));
            if (used <= 0) return false;
            node.release()->InsertAfter(&head);
            at += size_t(used);
        }
        return true;
    }
};

// A group of the given nodes in their order (the first on top), sized to them.
inline CGroupNode* GroupOf(int id, std::vector<CObjectNode*> children) {
    auto* group = new CGroupNode;
    for (auto it = children.rbegin(); it != children.rend(); ++it) group->AddChild(*it);
    group->FitToChildren();
    group->SetId(id);
    group->SetDefaultName();
    return group;
}

inline std::vector<int> ChildIds(CGroupNode* group) {
    std::vector<int> ids;
    for (CObjectNode* n = group->GetFirstChild(); n; n = n->GetNext()) ids.push_back(n->GetId());
    return ids;
}
