#include "access/scanner.h"

namespace {

SCAN_NODE Leaf(int iTarget) { return {{iTarget}, {}, {}}; }

// A place that holds one thing is that thing: no press is spent going in.
SCAN_NODE Unwrapped(SCAN_NODE node) {
    if (node.aChildren.size() != 1) return node;
    SCAN_NODE only = std::move(node.aChildren.front());
    return only;
}

// The targets of one group, in their order, a row at a time when there are many.
SCAN_NODE GroupNode(const std::vector<int>& aTargets) {
    SCAN_NODE node{aTargets, {}, {}};
    const std::vector<int> aLengths = RowLengths(static_cast<int>(aTargets.size()));
    size_t iNext = 0;
    for (int nLength : aLengths) {
        SCAN_NODE row;
        for (int i = 0; i < nLength; ++i) row.aTargets.push_back(aTargets[iNext++]);
        for (int iTarget : row.aTargets) row.aChildren.push_back(Leaf(iTarget));
        if (aLengths.size() == 1) return row;
        node.aChildren.push_back(Unwrapped(std::move(row)));
    }
    return node;
}

}  // namespace

SCAN_NODE BuildScanTree(const ACCESS_SCREEN& screen) {
    SCAN_NODE tree;
    int iFirst = 0;
    for (const ACCESS_GROUP& group : screen) {
        std::vector<int> aTargets;
        for (size_t i = 0; i < group.aTargets.size(); ++i) aTargets.push_back(iFirst + static_cast<int>(i));
        iFirst += static_cast<int>(group.aTargets.size());
        if (aTargets.empty()) continue;
        SCAN_NODE node = Unwrapped(GroupNode(aTargets));
        node.rcWhole = group.rcWhole;
        tree.aTargets.insert(tree.aTargets.end(), aTargets.begin(), aTargets.end());
        tree.aChildren.push_back(std::move(node));
    }
    // A screen of one group scans its rows or targets straight away.
    if (tree.aChildren.size() == 1 && !tree.aChildren.front().aChildren.empty()) {
        SCAN_NODE only = std::move(tree.aChildren.front());
        only.rcWhole = {};
        return only;
    }
    return tree;
}

void SCANNER::Start(const SCAN_NODE* pTree, uint32_t dwNow) {
    pTree_ = pTree;
    dwLastStep_ = dwNow;
    Restart();
}

void SCANNER::Restart() {
    pLevel_ = pTree_ && !pTree_->aChildren.empty() ? pTree_ : nullptr;
    iChild_ = 0;
    nSilentSteps_ = 0;
}

const SCAN_NODE* SCANNER::Highlighted() const { return pLevel_ ? &pLevel_->aChildren[iChild_] : nullptr; }

void SCANNER::Advance() {
    if (!pLevel_) return;
    const size_t nChildren = pLevel_->aChildren.size();
    iChild_ = (iChild_ + 1) % nChildren;
    if (++nSilentSteps_ >= static_cast<int>(2 * nChildren)) Restart();
}

bool SCANNER::Tick(uint32_t dwNow, uint32_t dwStepMs) {
    // Counted as the tick count is: a time from before the last step (read
    // before the scanning started) is no time on it.
    const int32_t nSince = static_cast<int32_t>(dwNow - dwLastStep_);
    if (bManual_ || !pLevel_ || nSince < static_cast<int32_t>(dwStepMs)) return false;
    // Steps keep their beat; after a long gap the beat starts anew.
    dwLastStep_ += dwStepMs;
    if (dwNow - dwLastStep_ >= dwStepMs) dwLastStep_ = dwNow;
    const SCAN_NODE* pWas = Highlighted();
    Advance();
    return Highlighted() != pWas;
}

void SCANNER::Step(uint32_t dwNow) {
    bManual_ = true;
    dwLastStep_ = dwNow;
    Advance();
}

int SCANNER::Press(uint32_t dwNow) {
    const SCAN_NODE* pOn = Highlighted();
    if (!pOn) return -1;
    dwLastStep_ = dwNow;
    nSilentSteps_ = 0;
    if (pOn->aChildren.empty()) {
        Restart();
        return pOn->aTargets.front();
    }
    pLevel_ = pOn;
    iChild_ = 0;
    return -1;
}
