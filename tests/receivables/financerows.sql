-- The rows the finance documents' tests print from, loaded once per test program. Ids and keys
-- 195000-199999 (text keys start "19"), beside the codes the documents pick out (departments 16, 18
-- and 24, patient groups 1 to 6, the fixed products, product type 97, detail type 474, product group
-- 26). Each block names the test it serves.

insert into profile_m (id, kdprofile, statusenabled, namaexternal, namalengkap, namapemerintahan, alamatlengkap,
                       fixedphone, faksimile, website, kodepos, alamatemail, namakota) values
    (21, 21, true, 'RSUD Uji', 'Rumah Sakit Umum Daerah Uji Keuangan', 'Pemerintah Kota Uji', 'Jl. Anggaran No. 19',
     '022-1900', '022-1901', 'www.rsuduji.go.id', '40190', 'keuangan@rsuduji.go.id', 'Kota Uji');

insert into departemen_m (id, namadepartemen) values (16, 'Rawat Inap'), (18, 'Rawat Jalan'), (24, 'Gawat Darurat');
insert into ruangan_m (id, namaruangan, objectdepartemenfk, iseksekutif) values
    (195001, 'Poli Anak', 18, false), (195002, 'IGD', 24, false), (195003, 'Ruang Mawar', 16, false),
    (195004, 'Poli Gigi', 18, false), (195005, 'Ruang Tanpa Departemen', null, false),
    (195006, 'Poli Eksekutif', 18, true), (195007, 'Poli Umum', 18, false), (195008, 'Poli Umum', 18, false),
    (195009, null, 18, false);
insert into kelompokpasien_m (id, kelompokpasien) values
    (1, 'Umum'), (2, 'BPJS'), (3, 'Asuransi'), (4, 'BPJS Mandiri'), (5, 'Perusahaan'), (6, 'Perjanjian'), (7, 'Lainnya');
insert into rekanan_m (id, namarekanan, alamatlengkap) values
    (195001, 'PT Penjamin Satu', 'Jl. Satu'), (195002, 'PT Penjamin Dua', 'Jl. Dua'), (195003, 'PT Pemasok Obat', null),
    (195201, 'PT Kartu Satu', null), (195202, 'PT Kartu Dua', null), (195203, 'PT Kartu Tiga', null),
    (195204, 'PT Kartu Empat', null);
insert into pegawai_m (id, namalengkap) values
    (195001, 'Siti Keuangan'), (195101, 'dr. Sama Nama'), (195102, 'dr. Sama Nama'), (195103, 'dr. Eksekutif'),
    (195104, 'Ns. Perawat');
insert into loginuser_s (id, namauser, objectpegawaifk) values (195001, 'siti', 195001);
insert into pasien_m (id, nocm, namapasien) values
    (195001, '19500001', 'Ani Lestari'), (195002, '19500002', 'Budi Santoso'), (195003, '19500003', 'Citra Dewi'),
    (195004, '19500004', 'Dodi Pratama'), (195005, '19500005', 'Eka Putra'), (195006, '19500006', 'Fajar Nugroho');

insert into kelompokproduk_m (id, kelompokproduk) values (1, 'Tindakan'), (26, 'Konsultasi'), (195003, 'Lain-lain');
insert into jenisproduk_m (id, jenisproduk, objectkelompokprodukfk) values
    (195001, 'Konsultasi', 26), (195002, 'Tindakan', 1), (97, 'Farmasi', null), (195003, 'Lain', 195003);
insert into detailjenisproduk_m (id, detailjenisproduk, objectjenisprodukfk) values
    (195001, 'Konsultasi', 195001), (195002, 'Tindakan', 195002), (474, 'Resep', 97), (195003, 'Lain', 195003);
insert into produk_m (id, namaproduk, objectdetailjenisprodukfk) values
    (195001, 'Konsultasi Anak', 195001), (195002, 'Jahit Luka', 195002), (195003, 'Obat Batuk', 474),
    (195004, 'Produk Tanpa Peta', 195003), (395, 'Karcis', 195003), (10013116, 'Embos Kartu', 195003),
    (402611, 'Deposit', 195003), (10011571, 'Administrasi Rawat Inap', 195002),
    (10011572, 'Administrasi Pulang', 195002);

-- ---- Guarantor receipts and letters ---------------------------------------------------------------
-- One registration (group 3) per posting of the stamp-duty cases, each with one bill, one service row
-- and one verified share of the posting's amount.
insert into pasiendaftar_t (norec, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk, objectrekananfk,
                            objectkelompokpasienlastfk)
select '19pdsd' || n, '19510000' || lpad(n::text, 2, '0'), timestamp '2027-01-01 08:00' + n * interval '1 hour',
       195001, 195001, 195001, 3
from generate_series(1, 10) n;
insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk)
select '19apdsd' || n, '19pdsd' || n, 195001 from generate_series(1, 10) n;
insert into strukpelayanan_t (norec, noregistrasifk, objectruanganfk, totalharusdibayar, totalprekanan)
select '19spsd' || n, '19pdsd' || n, 195001, 0, 0 from generate_series(1, 10) n;
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, jumlah, hargajual, strukfk)
select '19ppsd' || n, '19apdsd' || n, 195001, 1, 1, '19spsd' || n from generate_series(1, 10) n;
insert into strukpelayananpenjamin_t (norec, nostrukfk, totalppenjamin, noverifikasi) values
    ('19sppsd1', '19spsd1', 1000000, 'V'), ('19sppsd2', '19spsd2', 999999.5, 'V'), ('19sppsd3', '19spsd3', 999999, 'V'),
    ('19sppsd4', '19spsd4', 250000, 'V'), ('19sppsd5', '19spsd5', 249999, 'V'), ('19sppsd6', '19spsd6', -5000, 'V'),
    ('19sppsd7', '19spsd7', 1000000.5, 'V'), ('19sppsd8', '19spsd8', 1000001.5, 'V'), ('19sppsd9', '19spsd9', 1200000, 'V'),
    ('19sppsd10', '19spsd10', 500000, null);
insert into strukposting_t (norec, statusenabled, noposting, tglposting, kdhistorylogins)
select '19shsd' || n, true, 'PSD-' || n, timestamp '2027-01-05 09:00', 195001 from generate_series(1, 10) n;
insert into postinghutangpiutang_t (norec, statusenabled, noposting, nostrukfk)
select '19phpsd' || n, true, 'PSD-' || n, '19sppsd' || n from generate_series(1, 10) n;

-- PX-4: four shares of exactly 1,000,000.00 and PX-3: three of exactly 250,000.00, each on a bill of its
-- own, whose binary sums fall just below the band (999,999.9999999999 and 249,999.99999999997).
insert into pasiendaftar_t (norec, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk, objectrekananfk,
                            objectkelompokpasienlastfk)
select '19pdx' || n, '19540000' || n, timestamp '2027-01-06 08:00' + n * interval '1 hour', 195001, 195001, 195001, 3
from generate_series(1, 7) n;
insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk)
select '19apdx' || n, '19pdx' || n, 195001 from generate_series(1, 7) n;
insert into strukpelayanan_t (norec, noregistrasifk, objectruanganfk, totalharusdibayar, totalprekanan)
select '19spx' || n, '19pdx' || n, 195001, 0, 0 from generate_series(1, 7) n;
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, jumlah, hargajual, strukfk)
select '19ppx' || n, '19apdx' || n, 195001, 1, 1, '19spx' || n from generate_series(1, 7) n;
insert into strukpelayananpenjamin_t (norec, nostrukfk, totalppenjamin, noverifikasi) values
    ('19sppx1', '19spx1', 387751.54, 'V'), ('19sppx2', '19spx2', 237078.28, 'V'), ('19sppx3', '19spx3', 308118.09, 'V'),
    ('19sppx4', '19spx4', 67052.09, 'V'),
    ('19sppx5', '19spx5', 134193.77, 'V'), ('19sppx6', '19spx6', 53709.89, 'V'), ('19sppx7', '19spx7', 62096.34, 'V');
insert into strukposting_t (norec, statusenabled, noposting, tglposting, kdhistorylogins) values
    ('19shx4', true, 'PX-4', '2027-01-07 09:00', 195001), ('19shx3', true, 'PX-3', '2027-01-07 09:00', 195001);
insert into postinghutangpiutang_t (norec, statusenabled, noposting, nostrukfk)
select '19phpx' || n, true, case when n <= 4 then 'PX-4' else 'PX-3' end, '19sppx' || n from generate_series(1, 7) n;

-- PM-1: shares of two guarantors, the later registration's guarantor printed. PM-2: one share whose
-- bill has ten service rows, posted on two lines of the posting. PM-3: the billing report's charges.
insert into pasiendaftar_t (norec, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk, objectrekananfk,
                            objectkelompokpasienlastfk) values
    ('19pdm1a', '1952000001', '2027-01-02 08:00', 195001, 195001, 195002, 3),
    ('19pdm1b', '1952000002', '2027-01-01 08:00', 195002, 195001, 195001, 5),
    ('19pdm2', '1952000003', '2027-01-03 08:00', 195003, 195001, 195001, 3),
    ('19pdm3', '1952000004', '2027-01-04 08:00', 195004, 195001, 195001, 3);
insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk) values
    ('19apdm1a', '19pdm1a', 195001), ('19apdm1b', '19pdm1b', 195001), ('19apdm2', '19pdm2', 195001),
    ('19apdm3', '19pdm3', 195004);
insert into strukpelayanan_t (norec, noregistrasifk, objectruanganfk, totalharusdibayar, totalprekanan) values
    ('19spm1a', '19pdm1a', 195001, 0, 0), ('19spm1b', '19pdm1b', 195001, 0, 0), ('19spm2', '19pdm2', 195001, 0, 0),
    ('19spm3', '19pdm3', 195004, 870000, 800000);
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, jumlah, hargajual, hargadiscount, strukfk) values
    ('19ppm1a', '19apdm1a', 195001, 1, 1, null, '19spm1a'), ('19ppm1b', '19apdm1b', 195001, 1, 1, null, '19spm1b'),
    ('19ppm3a', '19apdm3', 395, 1, 25000, null, '19spm3'),
    ('19ppm3b', '19apdm3', 10013116, 1, 15000, null, '19spm3'),
    ('19ppm3c', '19apdm3', 195001, 1, 120000, null, '19spm3'),
    ('19ppm3d', '19apdm3', 195002, 2, 110000, null, '19spm3'),
    ('19ppm3e', '19apdm3', 195002, 2, 110000, null, '19spm3'),
    ('19ppm3f', '19apdm3', 195003, 3, 9000, null, '19spm3'),
    ('19ppm3g', '19apdm3', 195004, 1, 333000, 3000, '19spm3');
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, jumlah, hargajual, strukfk)
select '19ppm2x' || n, '19apdm2', 195001, 1, 1, '19spm2' from generate_series(1, 10) n;
insert into strukpelayananpenjamin_t (norec, nostrukfk, totalppenjamin, noverifikasi) values
    ('19sppm1a', '19spm1a', 100000, 'V'), ('19sppm1b', '19spm1b', 200000, 'V'), ('19sppm2', '19spm2', 300000, 'V'),
    ('19sppm3', '19spm3', 800000, 'V');
insert into strukposting_t (norec, statusenabled, noposting, tglposting) values
    ('19shm1', true, 'PM-1', '2027-01-06 09:00'), ('19shm2', true, 'PM-2', '2027-01-06 09:00'),
    ('19shm3', true, 'PM-3', '2027-01-06 09:00');
insert into postinghutangpiutang_t (norec, statusenabled, noposting, nostrukfk) values
    ('19phpm1a', true, 'PM-1', '19sppm1a'), ('19phpm1b', true, 'PM-1', '19sppm1b'),
    ('19phpm2a', true, 'PM-2', '19sppm2'), ('19phpm2b', true, 'PM-2', '19sppm2'),
    ('19phpm3', true, 'PM-3', '19sppm3');

-- The patient receipts: RP1 (group 3) with two bills, the first by key in a room without a name; RP2
-- (group 1) has none of the companies; RP3 (group 5) has no guarantor.
insert into pasiendaftar_t (norec, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk, objectrekananfk,
                            objectkelompokpasienlastfk) values
    ('19pdrp1', '1953000001', '2027-01-07 08:00', 195005, 195001, 195002, 3),
    ('19pdrp2', '1953000002', '2027-01-07 08:00', 195005, 195001, 195002, 1),
    ('19pdrp3', '1953000003', '2027-01-07 08:00', 195006, 195001, null, 5);
insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk) values
    ('19apdrp1', '19pdrp1', 195001), ('19apdrp2', '19pdrp2', 195001), ('19apdrp3', '19pdrp3', 195001);
insert into strukpelayanan_t (norec, noregistrasifk, objectruanganfk, totalprekanan) values
    ('19sprp1b', '19pdrp1', 195001, 777000), ('19sprp1a', '19pdrp1', 195009, 1006001.5),
    ('19sprp2', '19pdrp2', 195001, 50000), ('19sprp3', '19pdrp3', 195004, null);
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, jumlah, hargajual, strukfk) values
    ('19pprp1a', '19apdrp1', 195001, 1, 1, '19sprp1a'), ('19pprp1b', '19apdrp1', 195001, 1, 1, '19sprp1b'),
    ('19pprp1c', '19apdrp1', 195001, 1, 1, '19sprp1b'), ('19pprp2', '19apdrp2', 195001, 1, 1, '19sprp2'),
    ('19pprp3', '19apdrp3', 195001, 1, 1, '19sprp3');

-- ---- Company receivable lists -------------------------------------------------------------------
-- Postings of May 2027: PC-1 (lines of shares C1 to C4, C3 and C4 equal shares of one bill), PC-2 on the
-- last minute of the month, PC-3 disabled; PC-4 in July pays more than it charges.
insert into pasiendaftar_t (norec, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk, objectrekananfk,
                            objectkelompokpasienlastfk) values
    ('19pdc1', '1954000001', '2027-04-20 08:00', 195001, 195001, 195201, 3),
    ('19pdc2', '1954000002', '2027-04-21 08:00', 195002, 195001, 195202, 5),
    ('19pdc3', '1954000003', '2027-04-22 08:00', 195003, 195001, 195203, 3),
    ('19pdc5', '1954000005', '2027-04-23 08:00', 195004, 195001, 195201, 3),
    ('19pdc6', '1954000006', '2027-06-20 08:00', 195005, 195001, 195203, 3),
    ('19pdc7', '1954000007', '2027-04-24 08:00', 195006, 195001, 195202, 5);
insert into strukpelayanan_t (norec, noregistrasifk) values
    ('19spc1', '19pdc1'), ('19spc2', '19pdc2'), ('19spc3', '19pdc3'), ('19spc5', '19pdc5'), ('19spc6', '19pdc6'),
    ('19spc7', '19pdc7');
insert into strukpelayananpenjamin_t (norec, nostrukfk, totalppenjamin, totalsudahdibayar) values
    ('19sppc1', '19spc1', 500000, 100000), ('19sppc2', '19spc2', 300000, 300000), ('19sppc3', '19spc3', 200000, 0),
    ('19sppc4', '19spc3', 200000, 0), ('19sppc5', '19spc5', 70000, 0), ('19sppc6', '19spc6', 100000, 150000),
    ('19sppc7', '19spc7', 1000, 0);
insert into strukposting_t (norec, statusenabled, noposting, tglposting, keteranganlainnya, kdhistorylogins) values
    ('19shc1', true, 'PC-1', '2027-05-01 10:00', 'Tagihan Mei', 195001),
    ('19shc2', true, 'PC-2', '2027-05-31 23:59:30', 'Tagihan akhir Mei', 195001),
    ('19shc3', false, 'PC-3', '2027-05-15 10:00', 'Dibatalkan', 195001),
    ('19shc4', true, 'PC-4', '2027-07-01 10:00', 'Tagihan Juli', 195001);
insert into postinghutangpiutang_t (norec, statusenabled, noposting, nostrukfk) values
    ('19phpc1', true, 'PC-1', '19sppc1'), ('19phpc2', true, 'PC-1', '19sppc2'), ('19phpc3', true, 'PC-1', '19sppc3'),
    ('19phpc4', true, 'PC-1', '19sppc4'), ('19phpc5', true, 'PC-3', '19sppc5'), ('19phpc6', true, 'PC-4', '19sppc6'),
    ('19phpc7', true, 'PC-2', '19sppc7');
insert into strukbuktipenerimaan_t (norec, nosbm, tglsbm, nostrukfk, totaldibayar, keteranganlainnya,
                                    objectkelompoktransaksifk) values
    ('19sbmc1', 'SBM-C1', '2027-05-10 10:00', '19spc1', 60000, 'Transfer A', 76),
    ('19sbmc2', 'SBM-C2', '2027-05-11 10:00', '19spc1', 40000, 'Transfer B', 76),
    ('19sbmc3', 'SBM-C3', '2027-05-09 10:00', '19spc1', 5000, 'Tunai', 1),
    ('19sbmc4', 'SBM-C4', '2027-05-12 10:00', '19spc3', 150000, 'Transfer C', 76),
    ('19sbmc5', 'SBM-C5', '2027-05-02 10:00', '19spc2', 300000, 'Transfer D', 76),
    ('19sbmc6', 'SBM-C6', '2027-06-01 10:00', '19spc1', 10000, 'Transfer E', 76),
    ('19sbmc7', 'SBM-C7', '2027-05-20 10:00', '19spc1', 1000, 'Transfer A', 76);

-- PC-5 in August 2027 carries the share C8 of PT Kartu Empat (300,000, 40,000 of it paid) on two
-- posting lines, as a posting made twice from the web side may; its bill has one receipt (not of the
-- guarantor payments' group, so the payment lists of every posting stay as they are).
insert into pasiendaftar_t (norec, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk, objectrekananfk,
                            objectkelompokpasienlastfk) values
    ('19pdc8', '1954000008', '2027-07-25 08:00', 195006, 195001, 195204, 5);
insert into strukpelayanan_t (norec, noregistrasifk) values ('19spc8', '19pdc8');
insert into strukpelayananpenjamin_t (norec, nostrukfk, totalppenjamin, totalsudahdibayar, noverifikasi) values
    ('19sppc8', '19spc8', 300000, 40000, 'V-C8');
insert into strukposting_t (norec, statusenabled, noposting, tglposting, keteranganlainnya, kdhistorylogins) values
    ('19shc5', true, 'PC-5', '2027-08-02 10:00', 'Tagihan Agustus', 195001);
insert into postinghutangpiutang_t (norec, statusenabled, noposting, nostrukfk) values
    ('19phpc8a', true, 'PC-5', '19sppc8'), ('19phpc8b', true, 'PC-5', '19sppc8');
insert into strukbuktipenerimaan_t (norec, nosbm, tglsbm, nostrukfk, totaldibayar, keteranganlainnya,
                                    objectkelompoktransaksifk) values
    ('19sbmc8', 'SBM-C8', '2027-08-10 10:00', '19spc8', 40000, 'Tunai F', 1);

-- ---- Revenue journals: 10 January 2027 ------------------------------------------------------------
insert into mapjurnalmanual (id, jpid, objectruanganfk, kdperkiraan, namaperkiraan, jenis) values
    (195001, 195001, 999, '4101', 'Pendt. Konsultasi', 'Pendapatan'),
    (195002, 195002, 195001, '4102', 'Pendt. Tindakan Poli Anak', 'Pendapatan'),
    (195003, 195002, 999, '4103', 'Pendt. Tindakan Umum', 'Pendapatan'),
    (195004, 97, 999, '4197', 'Peta Farmasi', 'Pendapatan'),
    (195005, 10011571, 195003, '4201', 'Pendt. Administrasi Ranap', 'Pendapatan'),
    (195006, 10011572, 999, '4202', 'Pendt. Administrasi Pulang', 'Pendapatan'),
    (195007, 195004, 195001, '4999', 'Bukan Pendapatan', 'Lain'),
    (195008, 0, 195001, '4901', 'Potongan Poli Anak', 'JurnalBalik'),
    (195009, 0, 195001, '4902', 'Potongan Poli Anak Kedua', 'JurnalBalik'),
    (195010, 0, 999, '4909', 'Potongan Semua Ruang', 'JurnalBalik'),
    (195011, 0, 195003, '4903', 'Potongan Ruang Mawar', 'JurnalBalik');

-- J1 (out-patient clinic) with every kind of service line; J2 in the emergency department; J3 an
-- in-patient seen in the clinic too; J4 without a last room; J5 an in-patient without a patient row;
-- J6 a clinic service at 23:59:30 on 11 January.
insert into pasiendaftar_t (norec, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk, objectkelompokpasienlastfk) values
    ('19pdj1', '1955000001', '2027-01-10 08:00', 195001, 195001, 1),
    ('19pdj2', '1955000002', '2027-01-10 08:00', 195002, 195002, 1),
    ('19pdj3', '1955000003', '2027-01-09 08:00', 195003, 195003, 1),
    ('19pdj4', '1955000004', '2027-01-10 08:00', 195004, null, 1),
    ('19pdj5', '1955000005', '2027-01-09 08:00', null, 195003, 1),
    ('19pdj6', '1955000006', '2027-01-11 08:00', 195006, 195004, 1);
insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk) values
    ('19apdj1', '19pdj1', 195001), ('19apdj2', '19pdj2', 195002), ('19apdj3a', '19pdj3', 195001),
    ('19apdj3b', '19pdj3', 195003), ('19apdj4', '19pdj4', 195004), ('19apdj5', '19pdj5', 195003),
    ('19apdj6', '19pdj6', 195004);
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargajual, hargadiscount, jasa) values
    ('19ppj01', '19apdj1', 195001, '2027-01-10 10:00', 1, 100000, null, 0),
    ('19ppj02', '19apdj1', 195002, '2027-01-10 10:05', 2, 50000, 5000, 0),
    ('19ppj03', '19apdj1', 195003, '2027-01-10 10:10', 1, 20000, null, 0),
    ('19ppj04', '19apdj1', 195004, '2027-01-10 10:15', 1, 12345, null, 0),
    ('19ppj05', '19apdj1', 402611, '2027-01-10 10:20', 1, 500000, null, 0),
    ('19ppj06', '19apdj1', 195002, '2027-01-10 10:25', 3, null, 1000, 0),
    ('19ppj07', '19apdj1', 10011571, '2027-01-10 10:30', 1, 50000, null, 0),
    ('19ppj08', '19apdj2', 195001, '2027-01-10 11:00', 1, 80000, null, 0),
    ('19ppj09', '19apdj3a', 195002, '2027-01-10 12:00', 1, 40000, null, 0),
    ('19ppj10', '19apdj3b', 195001, '2027-01-10 13:00', 1, 60000, null, 0),
    ('19ppj11', '19apdj3a', 10011571, '2027-01-10 13:05', 1, 45000, null, 0),
    ('19ppj12', '19apdj3b', 10011572, '2027-01-10 13:10', 1, 25000, null, 0),
    ('19ppj13', '19apdj3b', 195003, '2027-01-10 13:15', 1, 15000, null, 0),
    ('19ppj14', '19apdj3b', 195002, '2027-01-10 13:20', 2, null, null, 0),
    ('19ppj15', '19apdj4', 195001, '2027-01-10 14:00', 1, 70000, null, 0),
    ('19ppj16', '19apdj5', 195001, '2027-01-10 15:00', 1, 30000, null, 0),
    ('19ppj17', '19apdj6', 195001, '2027-01-11 23:59:30', 1, 11000, null, 0);

-- ---- Posted journals ------------------------------------------------------------------------------
insert into chartofaccount_m (id, noaccount, namaaccount) values
    (195001, '1101', 'Kas'), (195002, '4101', 'Pendt. Konsultasi'), (195003, '4102', 'Pendt. Tindakan'),
    (195004, '1144', 'Piutang'), (195005, '4301', 'Pendt. Farmasi'), (195006, '2101', 'Hutang Dagang'),
    (195007, '5101', 'Persediaan');
insert into strukpelayanan_t (norec, nostruk, namapasien_klien, noregistrasifk, nocmfk, objectruanganfk, objectrekananfk,
                              totalharusdibayar, totalprekanan) values
    ('19spjo', 'OB1950001', 'Klien Apotek', null, null, 195004, null, 21500, 0),
    ('19spjn', 'NL1950001', 'Klien Lain', null, null, 195004, null, 1000, 0),
    ('19spjb1', 'SPJ-B1', null, '19pdj1', 195001, 195001, null, 100000, 80000),
    ('19spjb2', 'SPJ-B2', null, '19pdj2', 195002, 195002, null, 40000, 40000),
    ('19spjd', 'FAK-001', null, null, null, 195004, 195003, 250000, 0);
update pasiendaftar_t set objectrekananfk = 195001 where norec = '19pdj1';
insert into strukpelayanandetail_t (norec, nostrukfk, objectprodukfk, qtyproduk, hargasatuan, hargatambahan) values
    ('19spdjo', '19spjo', 195003, 3, 7000, 500), ('19spdjn', '19spjn', 195004, 1, 1000, 0);
insert into strukbuktipenerimaan_t (norec, nosbm, nostrukfk, totaldibayar) values
    ('19sbmj1', 'SBM-J1', null, 10000);
insert into strukbuktipenerimaancarabayar_t (norec, nosbmfk, totaldibayar) values ('19sbmcj1', '19sbmj1', 10000);
insert into postingjurnaltransaksi_t (norec, nojurnal, nojurnal_intern, norecrelated, namaproduktransaksi) values
    ('19pj01', 'J-1', '1950PN0000002', '19ppj01', 'Konsultasi'),
    ('19pj02', 'J-1', '1950PN0000002', '19ppj02', 'Jahit'),
    ('19pj03', 'J-1', '1950PN0000002', '19spdjo', 'Obat Apotek'),
    ('19pj04', 'J-1', '1950PN0000002', '19spdjn', 'Barang Lain'),
    ('19pj05', 'J-2', '1950PN0000003', '19spjb1', 'Piutang Satu'),
    ('19pj06', 'J-2', '1950PN0000003', '19spjb2', 'Piutang Dua'),
    ('19pj07', 'J-2', '1950PN0000003', '19sbmcj1', 'Bayar Tanpa Tagihan'),
    ('19pj08', 'J-3', '1950KS0000001', '19sbmcj1', 'Kas Masuk'),
    ('19pj09', 'J-4', '1950RS0000001', '19spjd', 'Faktur Obat'),
    ('19pj10', 'J-5', '1950pn0000002', '19ppj01', 'Huruf Kecil'),
    ('19pj11', 'J-6', '1950PN0000005', '19ppj01', 'Akhir Lain');
insert into postingjurnaltransaksid_t (norec, norecrelated, objectaccountfk, hargasatuand, hargasatuank) values
    ('19pjd01', '19pj01', 195001, 100000, 0), ('19pjd02', '19pj01', 195002, 0, 100000),
    ('19pjd03', '19pj02', 195001, 90000, 0), ('19pjd04', '19pj02', 195003, 0, 90000),
    ('19pjd05', '19pj03', 195001, 21500, 0), ('19pjd06', '19pj03', 195005, 0, 21500),
    ('19pjd07', '19pj04', 195001, 1000, 0), ('19pjd08', '19pj04', 195005, 0, 1000),
    ('19pjd09', '19pj05', 195004, 80000, 0), ('19pjd10', '19pj05', 195002, 0, 80000),
    ('19pjd11', '19pj06', 195004, 40000, 0), ('19pjd12', '19pj06', 195002, 0, 40000),
    ('19pjd13', '19pj07', 195001, 10000, 0), ('19pjd14', '19pj07', 195004, 0, 10000),
    ('19pjd15', '19pj08', 195001, 10000, 0), ('19pjd16', '19pj08', 195004, 0, 10000),
    ('19pjd17', '19pj09', 195007, 250000, 0), ('19pjd18', '19pj09', 195006, 0, 250000),
    ('19pjd19', '19pj10', 195002, 0, 100000), ('19pjd20', '19pj11', 195002, 0, 100000);

-- ---- Reversal journal: 1 to 3 February 2027 ------------------------------------------------------
-- B1 (clinic, group 3): receipts at 23:59:30 and 23:59:59.5 of the last day, one the day after, and
-- discounts; B2 (clinic, group 7); B3 without a last room; B4 (ward, group 2): a receipt with two
-- guarantor shares and a deposit; B5 (dental clinic, no reversal mapping of its own): a discount.
insert into pasiendaftar_t (norec, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk, objectkelompokpasienlastfk) values
    ('19pdb1', '1956000001', '2027-02-01 08:00', 195001, 195001, 3),
    ('19pdb2', '1956000002', '2027-02-01 08:00', 195002, 195001, 7),
    ('19pdb3', '1956000003', '2027-02-01 08:00', 195003, null, 3),
    ('19pdb4', '1956000004', '2027-02-01 08:00', 195004, 195003, 2),
    ('19pdb5', '1956000005', '2027-02-01 08:00', 195005, 195004, 3);
insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk) values
    ('19apdb1', '19pdb1', 195001), ('19apdb4', '19pdb4', 195003), ('19apdb5', '19pdb5', 195004);
insert into strukpelayanan_t (norec, nostruk, tglstruk, noregistrasifk, totalprekanan, statusenabled) values
    ('19spb1', 'SPB-1', '2027-02-03 23:59:30', '19pdb1', 1000, null),
    ('19spb2', 'SPB-2', '2027-02-03 23:59:59.5', '19pdb1', 2000, null),
    ('19spb3', 'SPB-3', '2027-02-01 10:00', '19pdb2', 3000, null),
    ('19spb4', 'SPB-4', '2027-02-01 10:00', '19pdb3', 9000, null),
    ('19spb5', 'SPB-5', '2027-02-02 10:00', '19pdb4', 4000, null),
    ('19spb6', 'SPB-6', '2027-02-04 00:00', '19pdb1', 8500, null),
    ('19spb7', 'SPB-7', '2027-02-02 11:00', '19pdb1', 6000, false);
insert into strukpelayananpenjamin_t (norec, nostrukfk, totalppenjamin) values
    ('19sppb5a', '19spb5', 2000), ('19sppb5b', '19spb5', 2000);
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargajual, hargadiscount) values
    ('19ppb1', '19apdb1', 195001, '2027-02-02 09:00', 2, 10000, 500),
    ('19ppb2', '19apdb1', 195001, '2027-02-02 09:30', 1, 10000, -100),
    ('19ppb3', '19apdb4', 402611, '2027-02-02 10:30', 2, 750000, null),
    ('19ppb4', '19apdb5', 195001, '2027-02-02 12:00', 1, 10000, 300),
    ('19ppb5', '19apdb4', 195001, '2027-02-02 13:00', 1, 10000, 400);

-- ---- Guarantor journal: 1 and 2 March 2027 --------------------------------------------------------
-- G1 (clinic, group 3): three visits, a receipt paid days later with two guarantor shares, a discount;
-- G2 (ward, group 2) on the last second of the span; G3 (emergency, group 6) with a discount; G4
-- before the span; G5 without a receipt.
insert into pasiendaftar_t (norec, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk, objectkelompokpasienlastfk) values
    ('19pdg1', '1957000001', '2027-03-01 08:00', 195001, 195001, 3),
    ('19pdg2', '1957000002', '2027-03-02 23:59:59.5', 195002, 195003, 2),
    ('19pdg3', '1957000003', '2027-03-01 09:00', 195003, 195002, 6),
    ('19pdg4', '1957000004', '2027-02-28 09:00', 195004, 195001, 3),
    ('19pdg5', '1957000005', '2027-03-02 09:00', 195005, 195001, 3);
insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk) values
    ('19apdg1a', '19pdg1', 195001), ('19apdg1b', '19pdg1', 195001), ('19apdg1c', '19pdg1', 195004),
    ('19apdg2', '19pdg2', 195003), ('19apdg3', '19pdg3', 195002), ('19apdg4', '19pdg4', 195001),
    ('19apdg5', '19pdg5', 195001);
insert into strukpelayanan_t (norec, nostruk, tglstruk, noregistrasifk, totalprekanan, statusenabled) values
    ('19spg1', 'SPG-1', '2027-03-05 10:00', '19pdg1', 5000, null),
    ('19spg2', 'SPG-2', '2027-03-03 10:00', '19pdg2', 7000, null),
    ('19spg3', 'SPG-3', '2027-03-01 10:00', '19pdg3', 2000, null),
    ('19spg4', 'SPG-4', '2027-03-01 10:00', '19pdg4', 9000, null);
insert into strukpelayananpenjamin_t (norec, nostrukfk, totalppenjamin) values
    ('19sppg1a', '19spg1', 2500), ('19sppg1b', '19spg1', 2500);
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargajual, hargadiscount) values
    ('19ppg1', '19apdg1a', 195001, '2027-03-01 09:00', 2, 10000, 100),
    ('19ppg3', '19apdg3', 195001, '2027-03-01 10:00', 1, 10000, 50);

-- ---- Remuneration: April 2027 ----------------------------------------------------------------------
-- M1 discharged, M2 still in care, M3 cancelled. Pay-pool rows: two doctors of one name (195101 and
-- 195102) in two rooms of one name (195007, 195008), an executive room, rows at the cut-off minute.
insert into pasiendaftar_t (norec, noregistrasi, tglregistrasi, tglpulang, nocmfk, objectruanganlastfk) values
    ('19pdq1', '1958000001', '2027-04-05 08:00', '2027-04-10 10:00', 195001, 195007),
    ('19pdq2', '1958000002', '2027-04-05 08:00', null, 195002, 195007),
    ('19pdq3', '1958000003', '2027-04-05 08:00', '2027-04-06 10:00', 195003, 195007);
insert into batalregistrasi_t (norec, pasiendaftarfk) values ('19brq3', '19pdq3');
insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk) values
    ('19apdq1', '19pdq1', 195007), ('19apdq2', '19pdq2', 195007), ('19apdq3', '19pdq3', 195007);
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargasatuan, hargajual,
                               isparamedis, iscito) values
    ('19ppr1', '19apdq1', 195001, '2027-04-05 10:00', 2, 50000, 50000, true, false),
    ('19ppr2', '19apdq1', 195002, '2027-04-06 10:00', 1, 80000, 80000, false, true),
    ('19ppr3', '19apdq2', 195001, '2027-04-05 11:00', 1, 50000, 50000, false, false),
    ('19ppr4', '19apdq3', 195001, '2027-04-05 12:00', 1, 50000, 50000, false, false);
insert into strukpagu_t (norec, periodeawal) values ('19spgr1', '2027-04-30 23:59:30'), ('19spgr2', '2027-05-01 00:00');
insert into strukdetailpagu_t (norec, strukpagufk, pelayananpasienfk, produkfk, dokterid, ruanganfk, jenispagufk,
                               jenispagunilai, tglpelayanan) values
    ('19sdp01', '19spgr1', '19ppr1', 195001, 195101, 195007, 7, 100, '2027-04-05 10:00'),
    ('19sdp02', '19spgr1', '19ppr1', 195001, 195101, 195007, 8, 40, '2027-04-05 10:00'),
    ('19sdp03', '19spgr1', '19ppr1', 195001, 195102, 195008, 7, 25, '2027-04-05 10:00'),
    ('19sdp04', '19spgr1', '19ppr2', 195002, 195102, 195008, 7, 70, '2027-04-06 10:00'),
    ('19sdp05', '19spgr1', '19ppr2', 195002, 195103, 195006, 7, 30, '2027-04-06 10:00'),
    ('19sdp06', '19spgr1', null, 195001, 195103, 195006, 7, 1000, '2019-05-31 23:59:00'),
    ('19sdp07', '19spgr1', null, 195001, 195103, 195006, 7, 2000, '2019-05-31 23:59:30'),
    ('19sdp08', '19spgr1', null, 195001, 195103, 195006, 7, 4000, '2019-06-01 00:00:00'),
    ('19sdp09', '19spgr1', '19ppr3', 195001, 195101, 195007, 7, 9, '2027-04-05 11:00'),
    ('19sdp10', '19spgr1', '19ppr1', 195001, 195101, 195007, 13, 500, '2027-04-05 10:00'),
    ('19sdp11', '19spgr2', null, 195001, 195101, 195007, 7, 100000, '2027-04-05 10:00');
insert into detailjenispagu_t (id, detailjenispagu) values (195001, 'Jasa Dokter'), (195002, 'Insentif');
insert into strukclosing_t (norec, statusenabled, noclosing, tglclosing) values
    ('19scr1', true, 'CL/1958/001', '2027-04-20 16:00'), ('19scr2', false, 'CL/1958/002', '2027-04-21 16:00');
insert into detailpegawaipagu_t (norec, strukclosingfk, norec_sdp, pegawaiid, jpid, djpid, jenis, jenispaginilaitotal) values
    ('19dpr1', '19scr1', '19sdp01', 195101, 7, 195001, 'Jasa Dokter', 100),
    ('19dpr2', '19scr1', null, 195104, 8, 195002, 'Insentif Bulanan', 333),
    ('19dpr3', '19scr1', '19sdp04', 195102, 7, 195001, 'Jasa Dokter', 70),
    ('19dpr4', '19scr2', '19sdp02', 195104, 8, 195001, 'Jasa Paramedis', 40);
insert into strukdetailpagu_t (norec, strukpagufk, pelayananpasienfk, produkfk, dokterid, ruanganfk, jenispagufk,
                               jenispagunilai, tglpelayanan) values
    ('19sdp12', '19spgr1', '19ppr4', 195001, 195101, 195007, 7, 55, '2027-04-05 12:00');
insert into detailpegawaipagu_t (norec, strukclosingfk, norec_sdp, pegawaiid, jpid, djpid, jenis, jenispaginilaitotal) values
    ('19dpr5', '19scr1', '19sdp12', 195101, 7, 195001, 'Jasa Dokter', 55);
