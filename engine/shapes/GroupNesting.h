#pragma once

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

// The deepest nesting of groups (and other containers) a drawing may hold. The walks over
// a group's members go down one call a level, so deeper nesting is refused wherever shapes
// enter: reading, pasting, library items and grouping. No real drawing comes near it.
constexpr long kMaxGroupNesting = 256;

// How deep the containers among roots nest: 1 for a container of plain members, 2 for one
// that holds such a container, and so on; 0 when no root is a container. members(node, out)
// appends node's members to out and answers whether node is a container. The walk keeps its
// own stack and stops once past limit, answering limit + 1. A member met again while its own
// walk is still open (a loop in damaged data) adds nothing.
template <class Node, class Members>
long NestingDepth(const std::vector<Node>& roots, Members&& members, long limit = kMaxGroupNesting)
{
    constexpr long kOpen = -1;
    struct Frame {
        Node node;
        std::vector<Node> members;
        size_t next;
        long deepest;
    };
    std::unordered_map<Node, long> depths;
    std::vector<Frame> stack;
    long deepest = 0;
    // Answers false when node holds nothing to walk (not a container, or seen before).
    const auto open = [&](const Node& node, long* known) {
        if (const auto it = depths.find(node); it != depths.end()) {
            *known = std::max(it->second, 0L);
            return false;
        }
        std::vector<Node> inside;
        if (!members(node, inside)) {
            depths.emplace(node, 0);
            *known = 0;
            return false;
        }
        depths.emplace(node, kOpen);
        stack.push_back(Frame {node, std::move(inside), 0, 0});
        return true;
    };
    for (const Node& root : roots) {
        long known = 0;
        if (!open(root, &known)) {
            deepest = std::max(deepest, known);
            continue;
        }
        while (!stack.empty()) {
            if (long(stack.size()) > limit)
                return limit + 1;
            Frame& top = stack.back();
            if (top.next < top.members.size()) {
                const Node member = top.members[top.next++];
                if (!open(member, &known))
                    top.deepest = std::max(top.deepest, known);
                continue;
            }
            const long depth = top.deepest + 1;
            depths[top.node] = depth;
            stack.pop_back();
            if (stack.empty())
                deepest = std::max(deepest, depth);
            else
                stack.back().deepest = std::max(stack.back().deepest, depth);
        }
    }
    return deepest;
}
