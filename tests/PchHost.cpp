// Hosts the precompiled Qt headers that the tests of a folder share.
int main()
{
    return 0;
}
