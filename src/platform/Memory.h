#pragma once
// The heap under a crowd. A frame of a thousand creatures reads a few lines in
// each of thousands of small pages, and every page the address cache has lost
// costs a table walk. Where the system lends transparent huge pages on request
// (Linux with glibc), the heap grows in large steps and asks for huge pages over
// what it grew. Elsewhere both calls do nothing.
namespace platform {

// Once, before the game builds anything.
void prepareHeap();
// Asks for huge pages over the heap grown since the last call. Reads one pointer
// when the heap has not grown: called every frame.
void adviseHeap();
// A window's memory counts more than a crowd's address cache: a huge page is
// resident whole however little of it is used, so from here on the heap asks
// for none and what was asked is taken back.
void useSmallPages();
// Gives back to the system what the heap holds freed, where it takes small pages (a huge-page
// heap keeps what it grew): after a batch of work that built and dropped much, such as
// pictures decoded and uploaded, so the next growth does not stack on top of it.
void releaseFreedMemory();

} // namespace platform
