// An empty program that exits with status 0.
int main() {}
