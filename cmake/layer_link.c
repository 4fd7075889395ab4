/* The program of the layer link checks: it runs nothing; linking it with the
   whole of one layer and the layers below shows that no call points up. */
int main(void) {
    return 0;
}
