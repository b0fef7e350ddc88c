// Video frames back from their fragments. Fragments are grouped by key frame (the group id is
// the sender's key-frame count, the frame index the frames since that key frame); a group's frames
// come out strictly in order 0, 1, 2 ... and only once its key frame is complete, and a complete
// key frame ends every older group. Fed from any thread. Depends on nothing of the meeting client,
// so the cast sessions reassemble with it too.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include <boost/shared_array.hpp>

namespace MEET {

class PacketAssembler {
 public:
  // A frame handed out: its bytes (with 4 spare zero bytes after them) and its length.
  typedef std::pair<boost::shared_array<char>, int> Frame;
  typedef std::list<Frame> FrameList;

  // The largest frame of the largest picture the client sends (2592 x 1944, 24 bits) with the
  // codec's spare room; a fragment that claims more is refused, not allocated.
  static constexpr int kMaxFrameLength = 2592 * 1944 * 3 + 4096;
  // Groups whose key frame never completed, and frames waiting in one group, beyond which the
  // oldest group goes or new frames are refused: a lost key frame or a flood cannot grow memory
  // without bound.
  static constexpr size_t kMaxGroups = 16;
  static constexpr size_t kMaxItemsPerGroup = 256;
  static constexpr int64_t kMaxHeldBytes = int64_t{4} * kMaxFrameLength;

  explicit PacketAssembler(int lastCompletedGroup = 0);
  PacketAssembler(const PacketAssembler&) = delete;
  PacketAssembler& operator=(const PacketAssembler&) = delete;

  // Takes one fragment (len bytes at offset of a frame of frameLength bytes) and appends to out
  // the frames it completes, in the order they are to be decoded; returns out.
  FrameList& AddFragment(FrameList& out, int groupId, int frameIndex, int frameLength, int offset, const char* data,
                         int len);
  void Clear();

  // For the tests and the statistics: groups kept, and frames kept in a group (0 when absent).
  size_t Groups() const;
  size_t Items(int groupId) const;

 private:
  struct PacketItem;
  struct PacketGroup;
  typedef std::shared_ptr<PacketGroup> GroupPtr;

  PacketGroup* FindOrAddGroup(int groupId);
  PacketItem* FindOrAddItem(PacketGroup& group, int frameIndex, int frameLength);
  void HandOut(PacketGroup& group, FrameList& out);

  mutable std::mutex lock_;
  std::map<int, GroupPtr> groups_;
  int lastCompletedGroup_;
  int64_t heldBytes_ = 0;
};

}  // namespace MEET
