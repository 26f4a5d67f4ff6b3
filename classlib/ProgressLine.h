#pragma once
// Progress marks on the console (Console.h): a matrix fill prints one mark
// per source segment on a line of its own, each mark shown as it comes. A
// message printed while such a line is open would stick to its marks, so the
// error routines first end the line (BreakProgressLine). Safe on several
// threads: the parallel fill prints its marks on one thread while any thread
// may report an error. A thread with a console of its own (ThreadStreams.h)
// keeps its own line.

// Prints mark on the console, on the open line of marks (opening it).
void PrintProgressMark(char mark);
// Ends the line of marks with a line end, whether or not any mark was
// printed.
void EndProgressLine();
// Ends the line of marks when one is open; prints nothing otherwise.
void BreakProgressLine();
